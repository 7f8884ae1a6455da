-- Budgets of a fiscal year, their versions and the approval steps of every circuit.
CREATE TABLE `budgets` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `exercice_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `libelle` VARCHAR(255) NOT NULL DEFAULT '',
  `type` VARCHAR(50) NOT NULL DEFAULT '',
  `periodicite` VARCHAR(20) NULL DEFAULT 'annuel',
  `annee` INT NOT NULL DEFAULT 0,
  `mois` INT NULL DEFAULT NULL,
  `semaine` INT NULL DEFAULT NULL,
  `trimestre` INT NULL DEFAULT NULL,
  `semestre` INT NULL DEFAULT NULL,
  `montant_prevu` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `montant_realise` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `montant_engage` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `plan_comptable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `centre_cout_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `departement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `projet_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `notes` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(30) NULL DEFAULT 'brouillon',
  `commentaire_etude` TEXT NULL DEFAULT NULL,
  `soumis_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `soumis_le` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `budgets_exercice_liste_index` (`exercice_id`, `deleted_at`, `annee`, `mois`),
  KEY `budgets_annee_index` (`annee`, `deleted_at`),
  KEY `budgets_centre_cout_id_index` (`centre_cout_id`),
  KEY `budgets_plan_comptable_id_index` (`plan_comptable_id`),
  KEY `budgets_departement_id_index` (`departement_id`),
  KEY `budgets_projet_id_index` (`projet_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `budgets`.`exercice_id` `exercices_comptables`
-- nomme `budgets`.`departement_id` `rh_departements`
-- nomme `budgets`.`soumis_par_id` `users`
-- nomme `budgets`.`centre_cout_id` `centres_couts`
CREATE TABLE `budget_versions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `budget_id` BIGINT UNSIGNED NOT NULL,
  `montant_prevu` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `montant_engage` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `montant_realise` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `modifie_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `commentaire` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `budget_versions_budget_id_index` (`budget_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `budget_versions`.`modifie_par_id` `users`
CREATE TABLE `rh_approbations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `approbable_type` VARCHAR(100) NOT NULL,
  `approbable_id` BIGINT UNSIGNED NOT NULL,
  `niveau` INT NOT NULL DEFAULT 1,
  `role_attendu` VARCHAR(100) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `valideur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `commentaire` TEXT NULL DEFAULT NULL,
  `date_decision` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_approbations_objet_index` (`approbable_type`, `approbable_id`, `niveau`),
  KEY `rh_approbations_attente_index` (`approbable_type`, `statut`, `id`),
  -- The lower levels of an inbox's steps, read from the index alone.
  KEY `rh_approbations_objet_statut_index` (`approbable_type`, `approbable_id`, `niveau`, `statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Names a row of the table its `approbable_type` gives.
-- nomme `rh_approbations`.`approbable_id` rien
-- nomme `rh_approbations`.`valideur_id` `users`
-- Cost centres: the analytic axis of entry lines, budgets and project expenses.
CREATE TABLE `centres_couts` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `departement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `centres_couts_code_unique` (`code`),
  KEY `centres_couts_libelle_index` (`libelle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `centres_couts`.`departement_id` `rh_departements`
CREATE TABLE `objectifs` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `departement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `projet_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `type` VARCHAR(20) NOT NULL,
  `periode` VARCHAR(20) NOT NULL,
  `mois` INT NULL DEFAULT NULL,
  `annee` INT NOT NULL,
  `montant_objectif` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `seuil_alerte` DECIMAL(5,2) NOT NULL DEFAULT 80.00,
  `description` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'actif',
  `statut_approbation` VARCHAR(20) NOT NULL DEFAULT 'brouillon',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `objectifs_liste_index` (`annee`, `mois`, `id`),
  KEY `objectifs_departement_id_index` (`departement_id`),
  KEY `objectifs_projet_id_index` (`projet_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `objectifs`.`departement_id` `rh_departements`
-- Projects and their expenses (the columns budgets and cost centres read).
CREATE TABLE `projets` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(30) NOT NULL,
  `nom` VARCHAR(255) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `departement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `responsable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `superviseur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut_approbation` VARCHAR(20) NOT NULL DEFAULT 'brouillon',
  `date_debut` DATE NULL DEFAULT NULL,
  `date_fin_prevue` DATE NULL DEFAULT NULL,
  `budget_prevu` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `revenu_prevu` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `objectifs` TEXT NULL DEFAULT NULL,
  `livrables` TEXT NULL DEFAULT NULL,
  `risques` TEXT NULL DEFAULT NULL,
  `contraintes` TEXT NULL DEFAULT NULL,
  `strategie` TEXT NULL DEFAULT NULL,
  `couts_restants_estimes` DECIMAL(18,2) NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `projets_code_unique` (`code`),
  KEY `projets_nom_index` (`nom`),
  KEY `projets_departement_id_index` (`departement_id`),
  KEY `projets_statut_id_index` (`statut_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `projets`.`departement_id` `rh_departements`
-- nomme `projets`.`responsable_id` `rh_employes`
-- nomme `projets`.`superviseur_id` `rh_employes`
-- nomme `projets`.`cree_par_id` `users`
-- nomme `projets`.`statut_id` `projet_statuts`
CREATE TABLE `projet_depenses` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `projet_id` BIGINT UNSIGNED NOT NULL,
  `phase_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `categorie` VARCHAR(100) NULL DEFAULT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `fournisseur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_depense` DATE NOT NULL,
  `justificatif` VARCHAR(255) NULL DEFAULT NULL,
  `departement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `compte_comptable` VARCHAR(20) NULL DEFAULT NULL,
  `centre_cout_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `mode_paiement` VARCHAR(20) NULL DEFAULT NULL,
  `guichet_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `coffre_fort_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `projet_depenses_projet_id_index` (`projet_id`),
  KEY `projet_depenses_centre_cout_id_index` (`centre_cout_id`),
  KEY `projet_depenses_statut_id_index` (`statut_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `projet_depenses`.`departement_id` `rh_departements`
-- nomme `projet_depenses`.`cree_par_id` `users`
-- nomme `projet_depenses`.`centre_cout_id` `centres_couts`
-- nomme `projet_depenses`.`statut_id` `projet_depense_statuts`

-- Reference lists of projects and tasks.

CREATE TABLE `tache_priorites` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(100) NOT NULL,
  `couleur` VARCHAR(30) NULL DEFAULT NULL,
  `ordre` INT NOT NULL DEFAULT 0,
  `niveau` INT NULL DEFAULT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `tache_priorites_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `tache_difficultes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(100) NOT NULL,
  `couleur` VARCHAR(30) NULL DEFAULT NULL,
  `ordre` INT NOT NULL DEFAULT 0,
  `niveau` INT NULL DEFAULT NULL,
  `coefficient` DECIMAL(18,2) NULL DEFAULT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `tache_difficultes_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `tache_statuts` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(100) NOT NULL,
  `couleur` VARCHAR(30) NULL DEFAULT NULL,
  `ordre` INT NOT NULL DEFAULT 0,
  `est_final` TINYINT(1) NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `tache_statuts_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `projet_statuts` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(100) NOT NULL,
  `couleur` VARCHAR(30) NULL DEFAULT NULL,
  `ordre` INT NOT NULL DEFAULT 0,
  `est_final` TINYINT(1) NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `projet_statuts_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `projet_depense_statuts` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(100) NOT NULL,
  `couleur` VARCHAR(30) NULL DEFAULT NULL,
  `ordre` INT NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `projet_depense_statuts_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `projet_reunion_action_statuts` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(100) NOT NULL,
  `couleur` VARCHAR(30) NULL DEFAULT NULL,
  `ordre` INT NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `projet_reunion_action_statuts_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `projet_compteurs_codes` (
  `jour` DATE NOT NULL,
  `dernier` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `projet_phases` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `projet_id` BIGINT UNSIGNED NOT NULL,
  `nom` VARCHAR(255) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `ordre` INT NOT NULL DEFAULT 1,
  `date_debut` DATE NULL DEFAULT NULL,
  `date_fin_prevue` DATE NULL DEFAULT NULL,
  `date_fin_reelle` DATE NULL DEFAULT NULL,
  `statut_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `budget_prevu` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `projet_phases_projet_id_index` (`projet_id`, `ordre`),
  KEY `projet_phases_statut_id_index` (`statut_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `projet_equipe` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `projet_id` BIGINT UNSIGNED NOT NULL,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `role` VARCHAR(100) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `projet_equipe_projet_employe_unique` (`projet_id`, `employe_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `projet_equipe`.`employe_id` `rh_employes`

CREATE TABLE `projet_recettes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `projet_id` BIGINT UNSIGNED NOT NULL,
  `client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `date_recette` DATE NOT NULL,
  `compte_comptable` VARCHAR(20) NULL DEFAULT NULL,
  `reference` VARCHAR(100) NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `projet_recettes_projet_id_index` (`projet_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `projet_recettes`.`cree_par_id` `users`

CREATE TABLE `projet_reunions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `projet_id` BIGINT UNSIGNED NOT NULL,
  `titre` VARCHAR(255) NOT NULL,
  `date_heure` DATETIME NOT NULL,
  `lieu` VARCHAR(255) NULL DEFAULT NULL,
  `participants` TEXT NULL DEFAULT NULL,
  `ordre_du_jour` TEXT NULL DEFAULT NULL,
  `compte_rendu` MEDIUMTEXT NULL DEFAULT NULL,
  `decisions` MEDIUMTEXT NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `projet_reunions_projet_id_index` (`projet_id`, `date_heure`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `projet_reunions`.`cree_par_id` `users`

CREATE TABLE `projet_reunion_actions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `reunion_id` BIGINT UNSIGNED NOT NULL,
  `description` VARCHAR(255) NOT NULL,
  `responsable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `tache_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `projet_reunion_actions_reunion_id_index` (`reunion_id`),
  KEY `projet_reunion_actions_statut_id_index` (`statut_id`),
  UNIQUE KEY `projet_reunion_actions_tache_id_unique` (`tache_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `projet_reunion_actions`.`responsable_id` `rh_employes`
-- nomme `projet_reunion_actions`.`statut_id` `projet_reunion_action_statuts`

CREATE TABLE `taches` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `titre` VARCHAR(255) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `projet_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `phase_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `departement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `responsable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `priorite_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `difficulte_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_debut` DATE NULL DEFAULT NULL,
  `date_echeance` DATE NULL DEFAULT NULL,
  `duree_estimee_heures` DECIMAL(10,2) NULL DEFAULT NULL,
  `duree_reelle_heures` DECIMAL(10,2) NULL DEFAULT NULL,
  `progression` INT NOT NULL DEFAULT 0,
  `cree_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `taches_projet_id_index` (`projet_id`),
  KEY `taches_statut_id_index` (`statut_id`),
  KEY `taches_priorite_id_index` (`priorite_id`),
  KEY `taches_difficulte_id_index` (`difficulte_id`),
  KEY `taches_responsable_id_index` (`responsable_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `taches`.`phase_id` `projet_phases`
-- nomme `taches`.`departement_id` `rh_departements`
-- nomme `taches`.`responsable_id` `rh_employes`
-- nomme `taches`.`cree_par_id` `users`
-- nomme `taches`.`priorite_id` `tache_priorites`
-- nomme `taches`.`difficulte_id` `tache_difficultes`
-- nomme `taches`.`statut_id` `tache_statuts`

CREATE TABLE `tache_participants` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `tache_id` BIGINT UNSIGNED NOT NULL,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `tache_participants_tache_id_index` (`tache_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `tache_participants`.`employe_id` `rh_employes`

CREATE TABLE `tache_commentaires` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `tache_id` BIGINT UNSIGNED NOT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `commentaire` TEXT NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `tache_commentaires_tache_id_index` (`tache_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `tache_dependances` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `tache_id` BIGINT UNSIGNED NOT NULL,
  `depend_de_tache_id` BIGINT UNSIGNED NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `tache_dependances_paire_unique` (`tache_id`, `depend_de_tache_id`),
  KEY `tache_dependances_depend_de_index` (`depend_de_tache_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `tache_dependances`.`depend_de_tache_id` `taches`
