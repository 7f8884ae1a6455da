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
-- Delivery-note lines; those with an expiry date are the lots sold first-expiry-first.
CREATE TABLE `achats` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bonlivraison_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'encours',
  `quantite` DECIMAL(15,3) NULL DEFAULT NULL,
  `datePeremption` DATE NULL DEFAULT NULL,
  `quantiteReste` INT NOT NULL DEFAULT 0,
  `valeurTVA` DECIMAL(15,2) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `achats_produit_peremption_index` (`produit_id`, `statut`, `datePeremption`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- What each sale or stock adjustment took from each expiry lot.
CREATE TABLE `consommations_lots_peremption` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `achat_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `vente_detail_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `mouvement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantite` INT NOT NULL DEFAULT 0,
  `type` VARCHAR(50) NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `consommations_lots_peremption_vente_index` (`vente_id`, `type`),
  KEY `consommations_lots_peremption_achat_index` (`achat_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
