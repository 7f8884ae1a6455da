-- Counters; a counter with parent_id hangs under another. statut 'ouvert' or 'ferme'.
CREATE TABLE `guichets` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `nom` VARCHAR(255) NULL DEFAULT NULL,
  `parent_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `responsable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `solde_actuel` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'ouvert',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `guichets_responsable_statut_index` (`responsable_id`, `statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Safes; statut 'actif' or 'inactif'.
CREATE TABLE `coffres_forts` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `nom` VARCHAR(255) NULL DEFAULT NULL,
  `parent_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `responsable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `solde_actuel` DECIMAL(18,2) NOT NULL DEFAULT 0.00,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'actif',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `coffres_forts_responsable_statut_index` (`responsable_id`, `statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- A counter's working period: 'ouverte', 'en_attente_validation' (its count awaits a decision), closed.
CREATE TABLE `sessions_guichet` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `guichet_id` BIGINT UNSIGNED NOT NULL,
  `statut` VARCHAR(30) NOT NULL DEFAULT 'ouverte',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `sessions_guichet_guichet_statut_index` (`guichet_id`, `statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
