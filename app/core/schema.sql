-- Accounts, groups and the two journals; currencies and the key/value settings.
CREATE TABLE `users` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `name` VARCHAR(255) NOT NULL,
  `prenom` VARCHAR(255) NULL DEFAULT NULL,
  `username` VARCHAR(255) NULL DEFAULT NULL,
  `email` VARCHAR(255) NULL DEFAULT NULL,
  `telephone` VARCHAR(255) NULL DEFAULT NULL,
  `group_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `profile` VARCHAR(50) NULL DEFAULT NULL,
  `password` VARCHAR(255) NULL DEFAULT NULL,
  `statut` VARCHAR(10) NOT NULL DEFAULT 'ac',
  `verrouillage_actif` TINYINT(1) NOT NULL DEFAULT 0,
  `caisse_contexte_vente_defaut_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `caisse_contexte_vente_defaut_actif` TINYINT(1) NOT NULL DEFAULT 0,
  `caisse_serveur_defaut_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `caisse_serveur_defaut_actif` TINYINT(1) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `users_username_unique` (`username`),
  UNIQUE KEY `users_email_unique` (`email`),
  KEY `users_group_id_index` (`group_id`),
  KEY `users_statut_index` (`statut`),
  CONSTRAINT `users_group_id_foreign` FOREIGN KEY (`group_id`) REFERENCES `groups` (`id`) ON DELETE SET NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `users`.`caisse_contexte_vente_defaut_id` `contextes_vente`
-- nomme `users`.`caisse_serveur_defaut_id` `users`
CREATE TABLE `groups` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `name` VARCHAR(255) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `permissions` LONGTEXT NULL DEFAULT NULL,
  `source_creation` VARCHAR(50) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `groups_name_unique` (`name`),
  KEY `groups_deleted_at_index` (`deleted_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- auditable_type holds a model type or a table name; user ids are kept after the user is gone.
CREATE TABLE `audit_logs` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `module` VARCHAR(255) NULL DEFAULT NULL,
  `action` VARCHAR(255) NULL DEFAULT NULL,
  `auditable_type` VARCHAR(255) NULL DEFAULT NULL,
  `auditable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `donnees_avant` LONGTEXT NULL DEFAULT NULL,
  `donnees_apres` LONGTEXT NULL DEFAULT NULL,
  `motif` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `audit_logs_module_index` (`module`),
  KEY `audit_logs_action_index` (`action`),
  KEY `audit_logs_user_id_index` (`user_id`),
  KEY `audit_logs_created_at_index` (`created_at`),
  KEY `audit_logs_auditable_index` (`auditable_type`, `auditable_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Names a row of the table its `auditable_type` gives.
-- nomme `audit_logs`.`auditable_id` rien
CREATE TABLE `session_journaux` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `session_id` VARCHAR(255) NULL DEFAULT NULL,
  `connecte_a` DATETIME NULL DEFAULT NULL,
  `deconnecte_a` DATETIME NULL DEFAULT NULL,
  `duree_secondes` INT UNSIGNED NULL DEFAULT NULL,
  `ip_address` VARCHAR(45) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `session_journaux_user_id_deconnecte_a_index` (`user_id`, `deconnecte_a`),
  KEY `session_journaux_connecte_a_index` (`connecte_a`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Failed logins, shared by every workstation: per account ("compte:" and its id),
-- or per typed identifier that names none ("saisi:" and the text in lower case).
CREATE TABLE `echecs_connexion` (
  `identifiant` VARCHAR(255) NOT NULL,
  `echecs` INT UNSIGNED NOT NULL DEFAULT 0,
  `verrouille_jusqua` DATETIME NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`identifiant`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `configurations_comptables` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `cle` VARCHAR(255) NOT NULL,
  `valeur` TEXT NULL DEFAULT NULL,
  `type` VARCHAR(50) NULL DEFAULT NULL,
  `categorie` VARCHAR(100) NULL DEFAULT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `configurations_comptables_cle_unique` (`cle`),
  KEY `configurations_comptables_categorie_index` (`categorie`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Last document number of a numbered table and store prefix; read FOR UPDATE
-- inside the writing transaction so that no two workstations get one number.
CREATE TABLE `compteurs_documents` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `table_numerotee` VARCHAR(50) NOT NULL,
  `cle` VARCHAR(190) NOT NULL,
  `valeur` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `compteurs_documents_table_cle_unique` (`table_numerotee`, `cle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Guard rows: the writers of a rule that must hold on every node of a cluster
-- each bump the version of the same row, so that any two of them conflict.
CREATE TABLE `gardes` (
  `portee` VARCHAR(50) NOT NULL,
  `cle` VARCHAR(190) NOT NULL,
  `version` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`portee`, `cle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- One row, read under a shared lock by every write transaction and written by a restore before its client runs;
-- never dumped. `poste` is set while a restore may have touched the database and its outcome is not settled: writers
-- are refused until it is cleared, whether the restore is alive or not.
CREATE TABLE `barriere_restauration` (
  `id` TINYINT UNSIGNED NOT NULL,
  `version` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `poste` VARCHAR(64) NULL DEFAULT NULL,
  `jeton` CHAR(32) NULL DEFAULT NULL,
  `debut` DATETIME NULL DEFAULT NULL,
  `sauvegarde_securite` VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- symbole is the currency's code everywhere; tauxConversion is in units of the base currency.
-- A deleted currency keeps its row (deleted_at) and its rate history, so that past amounts keep their rate.
CREATE TABLE `devises` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `symbole` VARCHAR(20) NOT NULL,
  `nom` VARCHAR(100) NULL DEFAULT NULL,
  `tauxConversion` DECIMAL(20,8) NOT NULL DEFAULT 1.00000000,
  `actif` TINYINT(1) NOT NULL DEFAULT 0,
  `disponible` TINYINT(1) NOT NULL DEFAULT 0,
  `code_iso` VARCHAR(3) NULL DEFAULT NULL,
  `decimales` TINYINT UNSIGNED NULL DEFAULT NULL,
  `separateur_decimal` VARCHAR(1) NULL DEFAULT ',',
  `separateur_milliers` VARCHAR(1) NULL DEFAULT ' ',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `devises_symbole_unique` (`symbole`),
  KEY `devises_actif_index` (`actif`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `devise_taux_historiques` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `devise_id` BIGINT UNSIGNED NOT NULL,
  `taux` DECIMAL(20,8) NOT NULL,
  `date_effective` DATETIME NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `devise_taux_historiques_devise_id_date_effective_index` (`devise_id`, `date_effective`),
  KEY `devise_taux_historiques_date_effective_index` (`date_effective`),
  CONSTRAINT `devise_taux_historiques_devise_id_foreign` FOREIGN KEY (`devise_id`) REFERENCES `devises` (`id`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The starter lists the set-up shipped, one row per list: a list is shipped
-- once, so a row the company deleted or edited is never put back.
CREATE TABLE `listes_initiales_livrees` (
  `code` VARCHAR(50) NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
