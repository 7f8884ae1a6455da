-- Session journal retention; the first row by id is the one used.
CREATE TABLE `session_journal_settings` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `purge_automatique` TINYINT(1) NOT NULL DEFAULT 0,
  `purge_apres_jours` INT NOT NULL DEFAULT 90,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Backup settings live in the row with id 1, written by the first save of the backups screen.
CREATE TABLE `backup_settings` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `chemin_stockage` VARCHAR(255) NULL DEFAULT NULL,
  `chemin_mysqldump` TEXT NULL DEFAULT NULL,
  `automatique` TINYINT(1) NOT NULL DEFAULT 0,
  `intervalle_minutes` INT NOT NULL DEFAULT 180,
  `heure_debut` TIME NULL DEFAULT '08:00:00',
  `timezone` VARCHAR(64) NULL DEFAULT 'Africa/Abidjan',
  `retention_jours` INT NOT NULL DEFAULT 30,
  `dernier_export_at` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
