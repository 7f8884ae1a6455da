-- Central cash of a company: one per company code.
CREATE TABLE `caisses_centrales` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `nom` VARCHAR(255) NULL DEFAULT NULL,
  `responsable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `solde_actuel` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `statut` VARCHAR(20) NULL DEFAULT 'actif',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `caisses_centrales_code_societe_unique` (`code_societe`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `caisses_centrales`.`responsable_id` `users`
-- Safes; a sub-safe names its main safe in parent_id (one level).
CREATE TABLE `coffres_forts` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(30) NULL DEFAULT NULL,
  `nom` VARCHAR(255) NULL DEFAULT NULL,
  `magasin_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `parent_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `responsable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `groupe_validateur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `caisse_centrale_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `cree_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `solde_actuel` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `statut` VARCHAR(20) NULL DEFAULT 'actif',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `coffres_forts_code_unique` (`code`),
  KEY `coffres_forts_parent_id_index` (`parent_id`),
  KEY `coffres_forts_caisse_centrale_id_index` (`caisse_centrale_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `coffres_forts`.`cree_par` `users`
-- nomme `coffres_forts`.`parent_id` `coffres_forts`
-- nomme `coffres_forts`.`responsable_id` `users`
-- nomme `coffres_forts`.`groupe_validateur_id` `groups`
-- Counters of the general treasury, each attached to a safe.
CREATE TABLE `guichets` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(30) NULL DEFAULT NULL,
  `nom` VARCHAR(255) NULL DEFAULT NULL,
  `coffre_fort_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `parent_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `responsable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `restriction_responsable_seul` TINYINT(1) NOT NULL DEFAULT 0,
  `solde_actuel` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `statut` VARCHAR(20) NULL DEFAULT 'ferme',
  `politique_cloture` VARCHAR(30) NULL DEFAULT 'retour_integral',
  `montant_fonds_fixe` DECIMAL(18,2) NULL DEFAULT NULL,
  `ouvert_le` DATETIME NULL DEFAULT NULL,
  `ferme_le` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `guichets_code_unique` (`code`),
  KEY `guichets_coffre_fort_id_index` (`coffre_fort_id`),
  KEY `guichets_responsable_id_index` (`responsable_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `guichets`.`parent_id` `guichets`
-- nomme `guichets`.`responsable_id` `users`
-- Sessions of a counter, from the opening count to the decided closing point.
CREATE TABLE `sessions_guichet` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `guichet_id` BIGINT UNSIGNED NOT NULL,
  `ouverte_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `ouverte_le` DATETIME NULL DEFAULT NULL,
  `solde_ouverture` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `solde_compte_ouverture` DECIMAL(18,2) NULL DEFAULT NULL,
  `ecart_ouverture` DECIMAL(18,2) NULL DEFAULT NULL,
  `ecart_ouverture_motif` TEXT NULL DEFAULT NULL,
  `soumise_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `soumise_le` DATETIME NULL DEFAULT NULL,
  `solde_theorique_fermeture` DECIMAL(18,2) NULL DEFAULT NULL,
  `solde_compte` DECIMAL(18,2) NULL DEFAULT NULL,
  `ecart` DECIMAL(18,2) NULL DEFAULT NULL,
  `ecart_motif` TEXT NULL DEFAULT NULL,
  `montant_retour_propose` DECIMAL(18,2) NULL DEFAULT NULL,
  `validee_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `validee_le` DATETIME NULL DEFAULT NULL,
  `motif_rejet` TEXT NULL DEFAULT NULL,
  `fermee_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `fermee_le` DATETIME NULL DEFAULT NULL,
  `statut` VARCHAR(30) NOT NULL DEFAULT 'ouverte',
  `ouverte_guichet` BIGINT UNSIGNED AS (IF(`statut` = 'ouverte', `guichet_id`, NULL)) PERSISTENT,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `sessions_guichet_ouverte_unique` (`ouverte_guichet`),
  KEY `sessions_guichet_guichet_statut_index` (`guichet_id`, `statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `sessions_guichet`.`ouverte_par` `users`
-- nomme `sessions_guichet`.`soumise_par` `users`
-- nomme `sessions_guichet`.`validee_par` `users`
-- nomme `sessions_guichet`.`fermee_par` `users`
-- Bank accounts of the company.
CREATE TABLE `comptes_bancaires` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NULL DEFAULT NULL,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `banque` VARCHAR(255) NULL DEFAULT NULL,
  `num_compte` VARCHAR(100) NULL DEFAULT NULL,
  `iban` VARCHAR(100) NULL DEFAULT NULL,
  `swift` VARCHAR(20) NULL DEFAULT NULL,
  `devise` VARCHAR(10) NULL DEFAULT NULL,
  `solde_initial` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `solde_actuel` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `statut` VARCHAR(20) NULL DEFAULT 'actif',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `comptes_bancaires_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Motives offered for manual cash entries and exits.
CREATE TABLE `categories_mouvement_tresorerie` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(300) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `sens` VARCHAR(10) NOT NULL DEFAULT 'les_deux',
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `ordre` INT NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `categories_mouvement_tresorerie_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Transfers between treasury holders, from request to reception.
CREATE TABLE `tresorerie_transferts` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `reference` VARCHAR(30) NULL DEFAULT NULL,
  `type` VARCHAR(50) NOT NULL,
  `coffre_source_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `guichet_source_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `coffre_destination_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `guichet_destination_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `caisse_centrale_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `compte_bancaire_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `sens_caisse` VARCHAR(20) NULL DEFAULT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `motif` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `demande_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `valide_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_decision` DATETIME NULL DEFAULT NULL,
  `commentaire_decision` TEXT NULL DEFAULT NULL,
  `receptionne_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_reception` DATETIME NULL DEFAULT NULL,
  `commentaire_reception` TEXT NULL DEFAULT NULL,
  `mouvement_source_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `mouvement_destination_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `tresorerie_transferts_reference_unique` (`reference`),
  KEY `tresorerie_transferts_statut_index` (`statut`),
  KEY `tresorerie_transferts_created_at_index` (`created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `tresorerie_transferts`.`coffre_source_id` `coffres_forts`
-- nomme `tresorerie_transferts`.`guichet_source_id` `guichets`
-- nomme `tresorerie_transferts`.`coffre_destination_id` `coffres_forts`
-- nomme `tresorerie_transferts`.`guichet_destination_id` `guichets`
-- nomme `tresorerie_transferts`.`session_id` `sessionventes`
-- nomme `tresorerie_transferts`.`demande_par_id` `users`
-- nomme `tresorerie_transferts`.`valide_par_id` `users`
-- nomme `tresorerie_transferts`.`receptionne_par_id` `users`
-- nomme `tresorerie_transferts`.`mouvement_source_id` `mouvements_tresorerie`
-- nomme `tresorerie_transferts`.`mouvement_destination_id` `mouvements_tresorerie`
-- Expense types.
CREATE TABLE `type_depenses` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `libelle` VARCHAR(150) NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `modificateur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `type_depenses`.`modificateur` `users`
-- Expenses; a cash one names the safe or counter that paid it.
CREATE TABLE `depenses` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `numero` VARCHAR(30) NULL DEFAULT NULL,
  `type_depense_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montant` BIGINT NOT NULL DEFAULT 0,
  `dateDepense` DATE NULL DEFAULT NULL,
  `mode_paiement` VARCHAR(20) NULL DEFAULT NULL,
  `guichet_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `coffre_fort_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `depenses_magasin_numero_unique` (`code_magasin`, `numero`),
  KEY `depenses_type_depense_id_index` (`type_depense_id`),
  KEY `depenses_date_index` (`dateDepense`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Customer settlements of credit sales (REG-YYYY-NNNN).
CREATE TABLE `paiements_clients` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `code` VARCHAR(30) NULL DEFAULT NULL,
  `client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `mode_paiement` VARCHAR(100) NULL DEFAULT NULL,
  `reference` VARCHAR(100) NULL DEFAULT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `date_paiement` DATETIME NULL DEFAULT NULL,
  `session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `session_remboursement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `annulee_apres_cloture` TINYINT(1) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'valide',
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `paiements_clients_code_unique` (`code`),
  KEY `paiements_clients_vente_id_index` (`vente_id`),
  KEY `paiements_clients_date_index` (`date_paiement`),
  KEY `paiements_clients_session_id_index` (`session_id`),
  KEY `paiements_clients_session_remboursement_id_index` (`session_remboursement_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `paiements_clients`.`session_id` `sessionventes`
-- nomme `paiements_clients`.`session_remboursement_id` `sessionventes`
-- Supplier settlements of delivery notes (PAY-YYYY-NNNN).
CREATE TABLE `paiements_fournisseurs` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `code` VARCHAR(30) NULL DEFAULT NULL,
  `fournisseur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `bonlivraison_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `mode_paiement` VARCHAR(100) NULL DEFAULT NULL,
  `reference` VARCHAR(100) NULL DEFAULT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `date_paiement` DATETIME NULL DEFAULT NULL,
  `session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `session_remboursement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `annulee_apres_cloture` TINYINT(1) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'valide',
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `paiements_fournisseurs_code_unique` (`code`),
  KEY `paiements_fournisseurs_bonlivraison_id_index` (`bonlivraison_id`),
  KEY `paiements_fournisseurs_date_index` (`date_paiement`),
  KEY `paiements_fournisseurs_session_id_index` (`session_id`),
  KEY `paiements_fournisseurs_session_remboursement_id_index` (`session_remboursement_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `paiements_fournisseurs`.`session_id` `sessionventes`
-- nomme `paiements_fournisseurs`.`session_remboursement_id` `sessionventes`
