-- Customers (the columns that the receivables and settlements read so far).
CREATE TABLE `clients` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `nom` VARCHAR(255) NULL DEFAULT NULL,
  `telephone` VARCHAR(30) NULL DEFAULT NULL,
  `codeClient` VARCHAR(50) NULL DEFAULT NULL,
  `statut` VARCHAR(10) NOT NULL DEFAULT 'ac',
  `categorie_tarifaire_client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `points_fidelite` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `clients_created_at_index` (`created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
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
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `client_recompenses_client_palier_unique` (`client_id`, `palier_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
