-- Suppliers (the columns that the payables and settlements read so far).
CREATE TABLE `fournisseurs` (
  `idFour` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `nom` VARCHAR(255) NULL DEFAULT NULL,
  `contact` VARCHAR(255) NULL DEFAULT NULL,
  `statut` VARCHAR(10) NOT NULL DEFAULT 'ac',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`idFour`),
  KEY `fournisseurs_statut_nom_index` (`statut`, `nom`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Delivery notes (the columns that postings, payables and settlements use so far).
CREATE TABLE `bonlivraisons` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numbl` VARCHAR(50) NULL DEFAULT NULL,
  `codeBL` VARCHAR(50) NULL DEFAULT NULL,
  `fournisseur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'encours',
  `dateBL` DATE NULL DEFAULT NULL,
  `dateValidation` DATETIME NULL DEFAULT NULL,
  `montantHT` DECIMAL(18,2) NULL DEFAULT NULL,
  `montantTTC` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `montant_paye` DECIMAL(18,2) NULL DEFAULT NULL,
  `statut_paiement` VARCHAR(20) NULL DEFAULT NULL,
  `facturePaie` TINYINT(1) NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `bonlivraisons_fournisseur_statut_index` (`fournisseur_id`, `statut`),
  KEY `bonlivraisons_date_validation_index` (`dateValidation`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
