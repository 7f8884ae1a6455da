-- The chart of accounts; entry lines and settings refer to accounts by number.
CREATE TABLE `plans_comptables` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numero_compte` VARCHAR(20) NOT NULL,
  `classe` VARCHAR(2) NULL DEFAULT NULL,
  `parent_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `nature` VARCHAR(20) NOT NULL,
  `categorie` VARCHAR(30) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `is_debit` TINYINT(1) NOT NULL DEFAULT 1,
  `is_actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `plans_comptables_numero_compte_unique` (`numero_compte`),
  KEY `plans_comptables_parent_id_index` (`parent_id`),
  KEY `plans_comptables_classe_index` (`classe`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `plans_comptables`.`parent_id` `plans_comptables`
-- Journals are reference rows: the system only reads them.
CREATE TABLE `journaux` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(10) NOT NULL,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `is_actif` TINYINT(1) NOT NULL DEFAULT 1,
  `ordre` INT NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `journaux_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `exercices_comptables` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `date_debut` DATE NOT NULL,
  `date_fin` DATE NOT NULL,
  `is_cloture` TINYINT(1) NOT NULL DEFAULT 0,
  `cloture_at` DATETIME NULL DEFAULT NULL,
  `cloture_by` BIGINT UNSIGNED NULL DEFAULT NULL,
  `resultat_net` DECIMAL(18,2) NULL DEFAULT NULL,
  `total_produits` DECIMAL(18,2) NULL DEFAULT NULL,
  `total_charges` DECIMAL(18,2) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `exercices_comptables_periode_unique` (`date_debut`, `date_fin`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `exercices_comptables`.`cloture_by` `users`
-- One row per fiscal year, month and calendar year; a closed row forbids entry lines dated in that month.
CREATE TABLE `clotures_mensuelles` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `exercice_id` BIGINT UNSIGNED NOT NULL,
  `mois` TINYINT UNSIGNED NOT NULL,
  `annee` SMALLINT UNSIGNED NOT NULL,
  `chiffre_affaires` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `total_achats` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `valeur_stock_debut` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `valeur_stock_fin` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `variation_stock` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `autres_charges` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `autres_produits` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `resultat_mensuel` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `tva_collectee` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `tva_deductible` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `tva_a_payer` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `solde_caisse` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `solde_banque` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `total_actif` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `total_passif` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `is_cloture` TINYINT(1) NOT NULL DEFAULT 0,
  `soldes_tenus` TINYINT(1) NOT NULL DEFAULT 0,
  `cloture_at` DATETIME NULL DEFAULT NULL,
  `cloture_by` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `clotures_mensuelles_exercice_mois_annee_unique` (`exercice_id`, `mois`, `annee`),
  KEY `clotures_mensuelles_mois_annee_index` (`mois`, `annee`, `is_cloture`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `clotures_mensuelles`.`cloture_by` `users`
-- nomme `clotures_mensuelles`.`exercice_id` `exercices_comptables`
-- Each account's debits and credits of a closed month, written by its closing (soldes_tenus = 1) and removed
-- when the month reopens: a closed month's lines no longer change, so the ledger reads its openings here.
CREATE TABLE `soldes_mensuels_comptes` (
  `cloture_mensuelle_id` BIGINT UNSIGNED NOT NULL,
  `plan_comptable_id` BIGINT UNSIGNED NOT NULL,
  `debit` DECIMAL(20,2) NOT NULL DEFAULT 0.00,
  `credit` DECIMAL(20,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (`cloture_mensuelle_id`, `plan_comptable_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Entry lines are only inserted; a piece is the set of lines sharing numero_piece. The general ledger reads a
-- period's lines from exercice_date_compte_index alone, in its order. `piece_comptee`: the piece a line counts in
-- (a cancellation "…-C" with the piece it cancels), none once deleted. Stored: on a Galera node, transactions
-- replayed after a conflict that write a table with an indexed virtual column make the node's memory grow without end.
CREATE TABLE `ecritures_comptables` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `journal_id` BIGINT UNSIGNED NOT NULL,
  `numero_piece` VARCHAR(50) NOT NULL,
  `date_ecriture` DATE NOT NULL,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `plan_comptable_id` BIGINT UNSIGNED NOT NULL,
  `sens` VARCHAR(10) NOT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `reference_type` VARCHAR(100) NULL DEFAULT NULL,
  `reference_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `exercice_id` BIGINT UNSIGNED NOT NULL,
  `is_valide` TINYINT(1) NOT NULL DEFAULT 1,
  `centre_cout_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `projet_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `devise_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  `piece_comptee` VARCHAR(50) AS (IF(`deleted_at` IS NULL, IF(`numero_piece` LIKE '%-C', LEFT(`numero_piece`, CHAR_LENGTH(`numero_piece`) - 2), `numero_piece`), NULL)) PERSISTENT,
  PRIMARY KEY (`id`),
  KEY `ecritures_comptables_numero_piece_index` (`numero_piece`),
  KEY `ecritures_comptables_exercice_piece_comptee_index` (`exercice_id`, `piece_comptee`),
  KEY `ecritures_comptables_exercice_piece_index` (`exercice_id`, `numero_piece`),
  KEY `ecritures_comptables_exercice_date_piece_index` (`exercice_id`, `deleted_at`, `date_ecriture`, `numero_piece`),
  KEY `ecritures_comptables_exercice_creation_index` (`exercice_id`, `deleted_at`, `created_at`, `id`),
  KEY `ecritures_comptables_reference_index` (`reference_type`, `reference_id`),
  KEY `ecritures_comptables_plan_comptable_id_index` (`plan_comptable_id`),
  KEY `ecritures_comptables_compte_date_index` (`plan_comptable_id`, `date_ecriture`, `is_valide`, `deleted_at`, `centre_cout_id`, `sens`, `montant`),
  KEY `ecritures_comptables_centre_date_index` (`centre_cout_id`, `date_ecriture`, `is_valide`, `deleted_at`, `sens`, `montant`),
  KEY `ecritures_comptables_journal_id_index` (`journal_id`),
  KEY `ecritures_comptables_exercice_compte_index` (`exercice_id`, `is_valide`, `deleted_at`, `plan_comptable_id`, `date_ecriture`, `sens`, `montant`),
  KEY `ecritures_comptables_exercice_date_compte_index` (`exercice_id`, `is_valide`, `deleted_at`, `date_ecriture`, `plan_comptable_id`, `id`, `journal_id`, `sens`, `montant`, `numero_piece`, `libelle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `ecritures_comptables`.`journal_id` `journaux`
-- Names a row of the table its `reference_type` gives.
-- nomme `ecritures_comptables`.`reference_id` rien
-- nomme `ecritures_comptables`.`exercice_id` `exercices_comptables`
-- nomme `ecritures_comptables`.`centre_cout_id` `centres_couts`
-- The pieces each fiscal year has: one row per (year, piece_comptee) while a live line
-- counts in it, `lignes` of them. Kept by the triggers below on one server, by the one
-- writer of entry lines on a cluster.
CREATE TABLE `exercices_pieces` (
  `exercice_id` BIGINT UNSIGNED NOT NULL,
  `piece` VARCHAR(50) NOT NULL,
  `lignes` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`exercice_id`, `piece`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `exercices_pieces`.`exercice_id` `exercices_comptables`
-- Counter and lock rows of the posting engine: the last piece number of a
-- journal and year, and the row that serialises the pay-out of one business
-- document.
CREATE TABLE `compteurs_comptables` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `portee` VARCHAR(50) NOT NULL,
  `cle` VARCHAR(190) NOT NULL,
  `valeur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `compteurs_comptables_portee_cle_unique` (`portee`, `cle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Movements of money into or out of a counter, safe, central cash or bank account.
CREATE TABLE `mouvements_tresorerie` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `reference` VARCHAR(30) NOT NULL,
  `type` VARCHAR(50) NOT NULL,
  `reference_type` VARCHAR(100) NULL DEFAULT NULL,
  `reference_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `sens` VARCHAR(10) NOT NULL,
  `coffre_fort_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `caisse_centrale_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `compte_bancaire_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `guichet_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `session_guichet_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `solde_apres` DECIMAL(18,2) NULL DEFAULT NULL,
  `motif` TEXT NULL DEFAULT NULL,
  `categorie_mouvement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `piece_justificative` VARCHAR(255) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'valide',
  `mouvement_annule_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `mouvements_tresorerie_reference_unique` (`reference`),
  KEY `mouvements_tresorerie_reference_doc_index` (`reference_type`, `reference_id`),
  KEY `mouvements_tresorerie_guichet_id_index` (`guichet_id`),
  KEY `mouvements_tresorerie_coffre_fort_id_index` (`coffre_fort_id`),
  KEY `mouvements_tresorerie_caisse_centrale_id_index` (`caisse_centrale_id`),
  KEY `mouvements_tresorerie_compte_bancaire_id_index` (`compte_bancaire_id`),
  KEY `mouvements_tresorerie_created_at_index` (`created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Names a row of the table its `reference_type` gives.
-- nomme `mouvements_tresorerie`.`reference_id` rien
-- nomme `mouvements_tresorerie`.`session_id` `sessionventes`
-- nomme `mouvements_tresorerie`.`mouvement_annule_id` `mouvements_tresorerie`
-- nomme `mouvements_tresorerie`.`categorie_mouvement_id` `categories_mouvement_tresorerie`
-- A summary row per posted sale or delivery note.
CREATE TABLE `transactions_comptables` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `type_transaction` VARCHAR(20) NOT NULL,
  `reference_source` VARCHAR(100) NULL DEFAULT NULL,
  `source_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `ecriture_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montant_total` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `montant_comptabilise` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `date_transaction` DATETIME NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'comptabilise',
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `transactions_comptables_source_index` (`type_transaction`, `source_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Names a row of the table its `type_transaction` gives.
-- nomme `transactions_comptables`.`source_id` rien
-- nomme `transactions_comptables`.`ecriture_id` `ecritures_comptables`
-- Headings of the statement models (settings hold the models), the account
-- prefixes of each heading and the notes.
CREATE TABLE `etat_financier_rubriques` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `modele_id` BIGINT UNSIGNED NOT NULL,
  `section` VARCHAR(100) NULL DEFAULT NULL,
  `code_reference` VARCHAR(20) NULL DEFAULT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `ordre` INT NOT NULL DEFAULT 0,
  `parent_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `est_sous_total` TINYINT(1) NOT NULL DEFAULT 0,
  `est_resultat` TINYINT(1) NOT NULL DEFAULT 0,
  `signe` VARCHAR(10) NOT NULL DEFAULT 'positif',
  `type_calcul` VARCHAR(40) NULL DEFAULT NULL,
  `formule` VARCHAR(255) NULL DEFAULT NULL,
  `note_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `etat_financier_rubriques_modele_section_index` (`modele_id`, `section`, `ordre`),
  KEY `etat_financier_rubriques_parent_id_index` (`parent_id`),
  KEY `etat_financier_rubriques_note_id_index` (`note_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `etat_financier_rubriques`.`modele_id` `modeles_etats_financiers`
-- nomme `etat_financier_rubriques`.`parent_id` `etat_financier_rubriques`
-- nomme `etat_financier_rubriques`.`note_id` `etat_financier_notes`
CREATE TABLE `etat_financier_rubrique_comptes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `rubrique_id` BIGINT UNSIGNED NOT NULL,
  `compte_prefixe` VARCHAR(50) NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `etat_financier_rubrique_comptes_rubrique_id_index` (`rubrique_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `etat_financier_rubrique_comptes`.`rubrique_id` `etat_financier_rubriques`
CREATE TABLE `etat_financier_notes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `modele_id` BIGINT UNSIGNED NOT NULL,
  `numero` VARCHAR(20) NULL DEFAULT NULL,
  `titre` VARCHAR(255) NULL DEFAULT NULL,
  `type` VARCHAR(20) NULL DEFAULT NULL,
  `contenu` TEXT NULL DEFAULT NULL,
  `ordre` INT NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `etat_financier_notes_modele_id_index` (`modele_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `etat_financier_notes`.`modele_id` `modeles_etats_financiers`
-- VAT returns: draft, declared, paid.
CREATE TABLE `declarations_tva` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `exercice_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `periode_debut` DATE NOT NULL,
  `periode_fin` DATE NOT NULL,
  `numero_declaration` VARCHAR(50) NOT NULL,
  `tva_collectee` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `tva_deductible` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `tva_a_payer` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `credit_tva_anterieur` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `tva_nette` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'brouillon',
  `date_declaration` DATE NULL DEFAULT NULL,
  `date_paiement` DATE NULL DEFAULT NULL,
  `mode_paiement` VARCHAR(20) NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `notes` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `declarations_tva_numero_declaration_unique` (`numero_declaration`),
  KEY `declarations_tva_statut_index` (`statut`, `created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `declarations_tva`.`exercice_id` `exercices_comptables`
-- Fixed-asset register.
CREATE TABLE `immobilisations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `reference` VARCHAR(100) NOT NULL,
  `designation` VARCHAR(255) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `plan_comptable_id` BIGINT UNSIGNED NOT NULL,
  `compte_amortissement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `compte_dotation_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_acquisition` DATE NOT NULL,
  `valeur_origine` DECIMAL(18,2) NOT NULL,
  `valeur_residuelle` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `duree_amortissement` INT NOT NULL,
  `methode` VARCHAR(20) NOT NULL DEFAULT 'lineaire',
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_service',
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_cession` DATE NULL DEFAULT NULL,
  `prix_cession` DECIMAL(18,2) NULL DEFAULT NULL,
  `resultat_cession` DECIMAL(18,2) NULL DEFAULT NULL,
  `numero_piece_cession` VARCHAR(50) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `immobilisations_reference_unique` (`reference`),
  KEY `immobilisations_statut_index` (`statut`, `date_acquisition`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `immobilisations`.`compte_amortissement_id` `plans_comptables`
-- nomme `immobilisations`.`compte_dotation_id` `plans_comptables`
-- A line counts in its year's piece while it is live.
CREATE TRIGGER `ecritures_pieces_ajout` AFTER INSERT ON `ecritures_comptables` FOR EACH ROW
BEGIN
  IF NEW.piece_comptee IS NOT NULL THEN
    INSERT INTO exercices_pieces (exercice_id, piece, lignes) VALUES (NEW.exercice_id, NEW.piece_comptee, 1)
      ON DUPLICATE KEY UPDATE lignes = lignes + 1;
  END IF;
END;
CREATE TRIGGER `ecritures_pieces_modification` AFTER UPDATE ON `ecritures_comptables` FOR EACH ROW
BEGIN
  IF NOT (OLD.exercice_id <=> NEW.exercice_id AND OLD.piece_comptee <=> NEW.piece_comptee) THEN
    IF OLD.piece_comptee IS NOT NULL THEN
      UPDATE exercices_pieces SET lignes = lignes - 1 WHERE exercice_id = OLD.exercice_id AND piece = OLD.piece_comptee;
      DELETE FROM exercices_pieces WHERE exercice_id = OLD.exercice_id AND piece = OLD.piece_comptee AND lignes <= 0;
    END IF;
    IF NEW.piece_comptee IS NOT NULL THEN
      INSERT INTO exercices_pieces (exercice_id, piece, lignes) VALUES (NEW.exercice_id, NEW.piece_comptee, 1)
        ON DUPLICATE KEY UPDATE lignes = lignes + 1;
    END IF;
  END IF;
END;
CREATE TRIGGER `ecritures_pieces_suppression` AFTER DELETE ON `ecritures_comptables` FOR EACH ROW
BEGIN
  IF OLD.piece_comptee IS NOT NULL THEN
    UPDATE exercices_pieces SET lignes = lignes - 1 WHERE exercice_id = OLD.exercice_id AND piece = OLD.piece_comptee;
    DELETE FROM exercices_pieces WHERE exercice_id = OLD.exercice_id AND piece = OLD.piece_comptee AND lignes <= 0;
  END IF;
END;
-- Rebuilt from the live lines with the sales' totals (in the till schema).
DELETE FROM `exercices_pieces`;
INSERT INTO `exercices_pieces` (exercice_id, piece, lignes)
  SELECT exercice_id, piece_comptee, COUNT(*) FROM ecritures_comptables WHERE piece_comptee IS NOT NULL
  GROUP BY exercice_id, piece_comptee;
