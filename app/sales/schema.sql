-- Customers. Names, e-mails and codes are unique (NULLs allowed), compared
-- without case as the form's checks compare them.
CREATE TABLE `clients` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `nom` VARCHAR(255) NULL DEFAULT NULL,
  `telephone` VARCHAR(30) NULL DEFAULT NULL,
  `email` VARCHAR(150) NULL DEFAULT NULL,
  `adresse` TEXT NULL DEFAULT NULL,
  `numeroCompte` VARCHAR(50) NULL DEFAULT NULL,
  `typeClient` VARCHAR(50) NULL DEFAULT NULL,
  `codeClient` VARCHAR(50) NULL DEFAULT NULL,
  `statut` VARCHAR(10) NOT NULL DEFAULT 'ac',
  `categorie_tarifaire_client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `points_fidelite` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `clients_nom_unique` (`nom`),
  UNIQUE KEY `clients_email_unique` (`email`),
  UNIQUE KEY `clients_code_client_unique` (`codeClient`),
  KEY `clients_created_at_index` (`created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- A customer price category is a number with no table of its own.
-- nomme `clients`.`categorie_tarifaire_client_id` rien
-- Loyalty points gained or spent by a customer; one 'gain' per sale.
CREATE TABLE `mouvements_points_fidelite` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `client_id` BIGINT UNSIGNED NOT NULL,
  `vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `points` INT NOT NULL DEFAULT 0,
  `points_avant` INT NOT NULL DEFAULT 0,
  `points_apres` INT NOT NULL DEFAULT 0,
  `type` VARCHAR(20) NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `mouvements_points_fidelite_vente_index` (`vente_id`, `type`),
  KEY `mouvements_points_fidelite_client_index` (`client_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Reward tiers a customer reached; each tier once.
CREATE TABLE `client_recompenses` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `client_id` BIGINT UNSIGNED NOT NULL,
  `palier_id` BIGINT UNSIGNED NOT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'disponible',
  `date_obtention` DATETIME NULL DEFAULT NULL,
  `date_utilisation` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `client_recompenses_client_palier_unique` (`client_id`, `palier_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `client_recompenses`.`palier_id` `paliers_fidelite`
-- Quotes, numbered "DEV-" + 6 digits from the counter row ('devis', 'DEV').
CREATE TABLE `devis` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numDevis` VARCHAR(30) NULL DEFAULT NULL,
  `dateDevis` DATE NULL DEFAULT NULL,
  `client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `client_nom` VARCHAR(255) NULL DEFAULT NULL,
  `client_telephone` VARCHAR(50) NULL DEFAULT NULL,
  `client_email` VARCHAR(255) NULL DEFAULT NULL,
  `client_adresse` VARCHAR(255) NULL DEFAULT NULL,
  `commentaire` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'valide',
  `createur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `devise_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montantHT` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `valeurTVA` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `montantTTC` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `devis_num_devis_unique` (`numDevis`),
  KEY `devis_created_at_index` (`created_at`),
  KEY `devis_client_id_index` (`client_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `devis`.`createur` `users`
-- Product lines of a quote; prices include tax.
CREATE TABLE `devis_details` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `devis_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `quantite` DECIMAL(15,3) NOT NULL DEFAULT 1,
  `prixUnitaire` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `tva` DECIMAL(8,4) NOT NULL DEFAULT 0,
  `totalLigne` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `devis_details_devis_id_index` (`devis_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Direct-sale lines written while their total left the tax out: the total takes the tax, the line keeps its before-tax part.
UPDATE `ventedetails` SET valeurTVA = prixVenteTTC - totalGeneral, totalGeneral = prixVenteTTC
  WHERE totalGeneral <> prixVenteTTC AND vente_id IN (SELECT id FROM ventes WHERE typeVente = 'directe');
