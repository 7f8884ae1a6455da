-- Dining-room tables; the number stays reserved while the table is in the bin.
CREATE TABLE `table_restaurants` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numero_table` VARCHAR(50) NOT NULL,
  `nom` VARCHAR(100) NULL DEFAULT NULL,
  `capacite_table` INT NOT NULL DEFAULT 4,
  `statut` VARCHAR(30) NULL DEFAULT 'libre',
  `zone` VARCHAR(100) NULL DEFAULT NULL,
  `ordre` INT NULL DEFAULT NULL,
  `type` VARCHAR(20) NOT NULL DEFAULT 'standard',
  `est_protegee` TINYINT(1) NOT NULL DEFAULT 0,
  `fusionnee_avec_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `qr_token` VARCHAR(64) NULL DEFAULT NULL,
  `tablette_device_id` VARCHAR(191) NULL DEFAULT NULL,
  `tablette_label` VARCHAR(100) NULL DEFAULT NULL,
  `tablette_configuree_le` TIMESTAMP NULL DEFAULT NULL,
  `tablette_mac` VARCHAR(50) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  `service_unique` TINYINT AS (IF(`type` = 'service' AND `deleted_at` IS NULL, 1, NULL)) PERSISTENT,
  PRIMARY KEY (`id`),
  UNIQUE KEY `table_restaurants_numero_table_unique` (`numero_table`),
  UNIQUE KEY `table_restaurants_qr_token_unique` (`qr_token`),
  UNIQUE KEY `table_restaurants_service_unique` (`service_unique`),
  KEY `table_restaurants_fusionnee_avec_id_index` (`fusionnee_avec_id`),
  KEY `table_restaurants_deleted_at_index` (`deleted_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `table_restaurants`.`fusionnee_avec_id` `table_restaurants`
-- Older rows may hold more than one service table: the first keeps the designation.
-- remplissage `table_restaurants`.`service_unique`
UPDATE `table_restaurants` t JOIN (SELECT MIN(id) AS garde FROM `table_restaurants` WHERE type = 'service' AND deleted_at IS NULL) g
  SET t.type = 'standard', t.est_protegee = 0 WHERE t.type = 'service' AND t.deleted_at IS NULL AND t.id <> g.garde;

-- Devices attached to a table (the waiters' devices of the service table), written by the web edition.
CREATE TABLE `table_service_appareils` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `table_restaurant_id` BIGINT UNSIGNED NOT NULL,
  `appareil_nom` VARCHAR(150) NULL DEFAULT NULL,
  `appareil_id` VARCHAR(191) NULL DEFAULT NULL,
  `configure_le` TIMESTAMP NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `table_service_appareils_table_index` (`table_restaurant_id`),
  CONSTRAINT `table_service_appareils_table_foreign` FOREIGN KEY (`table_restaurant_id`) REFERENCES `table_restaurants` (`id`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Status history of several models; a table's rows carry "App\Models\TableRestaurant".
CREATE TABLE `historique_statuts` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `statutable_type` VARCHAR(191) NOT NULL,
  `statutable_id` BIGINT UNSIGNED NOT NULL,
  `ancien_statut` VARCHAR(30) NULL DEFAULT NULL,
  `nouveau_statut` VARCHAR(30) NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `historique_statuts_statutable_index` (`statutable_id`, `statutable_type`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Names a row of the table its `statutable_type` gives.
-- nomme `historique_statuts`.`statutable_id` rien

-- Table bookings; rows are deleted physically.
CREATE TABLE `reservations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numero_reservation` VARCHAR(30) NOT NULL,
  `client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `nom_client` VARCHAR(150) NULL DEFAULT NULL,
  `telephone_client` VARCHAR(30) NULL DEFAULT NULL,
  `email_client` VARCHAR(191) NULL DEFAULT NULL,
  `table_restaurant_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_reservation` VARCHAR(19) NOT NULL,
  `heure_reservation` VARCHAR(8) NOT NULL,
  `duree_minutes` INT NULL DEFAULT 90,
  `nombre_personnes` INT NOT NULL DEFAULT 1,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `montant_total` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `montant_paye` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `statut_paiement` VARCHAR(20) NOT NULL DEFAULT 'non_paye',
  `notes` TEXT NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `reservations_numero_reservation_unique` (`numero_reservation`),
  KEY `reservations_date_heure_index` (`date_reservation`, `heure_reservation`),
  KEY `reservations_table_date_index` (`table_restaurant_id`, `date_reservation`),
  KEY `reservations_statut_index` (`statut`),
  CONSTRAINT `reservations_table_restaurant_id_foreign` FOREIGN KEY (`table_restaurant_id`) REFERENCES `table_restaurants` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Deposits (positive) and refunds (negative) of a reservation; never changed.
CREATE TABLE `reservation_paiements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `reservation_id` BIGINT UNSIGNED NOT NULL,
  `montant` DECIMAL(15,2) NOT NULL,
  `mode_paiement` VARCHAR(50) NULL DEFAULT NULL,
  `reference` VARCHAR(100) NULL DEFAULT NULL,
  `date_paiement` TIMESTAMP NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `reservation_paiements_reservation_index` (`reservation_id`),
  CONSTRAINT `reservation_paiements_reservation_id_foreign` FOREIGN KEY (`reservation_id`) REFERENCES `reservations` (`id`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Components of composed products (dishes and menus); one link per parent and component.
CREATE TABLE `compositions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `parent_id` BIGINT UNSIGNED NOT NULL,
  `enfant_id` BIGINT UNSIGNED NOT NULL,
  `quantite` DECIMAL(15,3) NOT NULL DEFAULT 1,
  `unite_mesure` VARCHAR(20) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `compositions_parent_enfant_unique` (`parent_id`, `enfant_id`),
  KEY `compositions_enfant_id_index` (`enfant_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `compositions`.`parent_id` `produits`
-- nomme `compositions`.`enfant_id` `produits`

-- Orders of the web storefront, written by its synchronisation; only the status changes here.
CREATE TABLE `commandes_vitrine` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numero` VARCHAR(50) NULL DEFAULT NULL,
  `nom_client` VARCHAR(255) NULL DEFAULT NULL,
  `telephone_client` VARCHAR(50) NULL DEFAULT NULL,
  `magasin_nom` VARCHAR(255) NULL DEFAULT NULL,
  `quartier_client` VARCHAR(255) NULL DEFAULT NULL,
  `adresse_client` TEXT NULL DEFAULT NULL,
  `total_estime` DECIMAL(15,2) NULL DEFAULT 0,
  `statut` VARCHAR(30) NULL DEFAULT 'en_attente',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `commandes_vitrine_statut_index` (`statut`),
  KEY `commandes_vitrine_created_at_index` (`created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `commande_vitrine_lignes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `commande_vitrine_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `quantite` VARCHAR(20) NULL DEFAULT NULL,
  `prix_unitaire` DECIMAL(15,2) NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `commande_vitrine_lignes_commande_index` (`commande_vitrine_id`),
  CONSTRAINT `commande_vitrine_lignes_commande_foreign` FOREIGN KEY (`commande_vitrine_id`) REFERENCES `commandes_vitrine` (`id`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Lines of the restaurant till's open and held orders ('encours', 'attente', 'annulee').
-- No key to `ventes`: a deleted order keeps its cancelled kitchen lines.
CREATE TABLE `caisse_resto_temps` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vente_id` BIGINT UNSIGNED NOT NULL,
  `numvente` VARCHAR(30) NULL DEFAULT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `categorie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `type_produit` VARCHAR(20) NULL DEFAULT NULL,
  `quantiteVendue` DECIMAL(15,3) NOT NULL DEFAULT 1,
  `prixUnitaire` DECIMAL(15,4) NULL DEFAULT NULL,
  `prixVenteTTC` DECIMAL(15,4) NULL DEFAULT NULL,
  `prixVenteHT` DECIMAL(15,4) NULL DEFAULT NULL,
  `valeurTVA` DECIMAL(15,4) NULL DEFAULT NULL,
  `totalGeneral` DECIMAL(15,4) NOT NULL DEFAULT 0,
  `marge` DECIMAL(15,4) NULL DEFAULT NULL,
  `tauxMarge` DECIMAL(15,4) NULL DEFAULT NULL,
  `cmup` DECIMAL(15,4) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'encours',
  `session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `journee_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `magasin_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `envoye_cuisine_at` DATETIME NULL DEFAULT NULL,
  `envoi_cuisine_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `servie_at` DATETIME NULL DEFAULT NULL,
  `annulee_le` DATETIME NULL DEFAULT NULL,
  `annulee_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `motif_annulation_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `annulation_detail` VARCHAR(255) NULL DEFAULT NULL,
  `est_negocie` TINYINT(1) NOT NULL DEFAULT 0,
  `prix_original` DECIMAL(15,4) NULL DEFAULT NULL,
  `remise_negociee` DECIMAL(15,2) NULL DEFAULT NULL,
  `type_negociation` VARCHAR(20) NULL DEFAULT NULL,
  `promotion_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `promotion_offerte` TINYINT(1) NOT NULL DEFAULT 0,
  `promotion_reduction` TINYINT(1) NOT NULL DEFAULT 0,
  `promotion_prix_fixe` TINYINT(1) NOT NULL DEFAULT 0,
  `contexte_vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `unite_vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `coefficient_conversion_applique` DECIMAL(15,6) NULL DEFAULT NULL,
  `regle_prix_appliquee_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `surcharge_contexte_appliquee_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `categorie_tarifaire_client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `hash_resolution` CHAR(64) NULL DEFAULT NULL,
  `created_at` TIMESTAMP(6) NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `caisse_resto_temps_vente_statut_index` (`vente_id`, `statut`),
  KEY `caisse_resto_temps_user_produit_index` (`user_id`, `produit_id`),
  KEY `caisse_resto_temps_envoi_index` (`envoi_cuisine_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `caisse_resto_temps`.`annulee_par` `users`
-- nomme `caisse_resto_temps`.`session_id` `sessionventes`
-- nomme `caisse_resto_temps`.`regle_prix_appliquee_id` `regles_prix`
-- nomme `caisse_resto_temps`.`surcharge_contexte_appliquee_id` `surcharges_contexte_vente`
-- A customer price category is a number with no table of its own.
-- nomme `caisse_resto_temps`.`categorie_tarifaire_client_id` rien

-- Complements chosen for a restaurant line, label and price frozen when chosen.
CREATE TABLE `caisse_resto_temp_complements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `caisse_resto_temps_id` BIGINT UNSIGNED NOT NULL,
  `complement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `libelle_fige` VARCHAR(255) NULL DEFAULT NULL,
  `prix_fige` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `quantite` DECIMAL(15,3) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `caisse_resto_temp_complements_ligne_index` (`caisse_resto_temps_id`),
  CONSTRAINT `caisse_resto_temp_complements_ligne_foreign` FOREIGN KEY (`caisse_resto_temps_id`) REFERENCES `caisse_resto_temps` (`id`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One occupation of a table, shared by the orders placed on it until payment.
CREATE TABLE `table_sessions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(80) NOT NULL,
  `table_restaurant_id` BIGINT UNSIGNED NOT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'ouverte',
  `ouverte_le` DATETIME NULL DEFAULT NULL,
  `ouverte_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `fermee_le` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `table_sessions_code_unique` (`code`),
  KEY `table_sessions_table_statut_index` (`table_restaurant_id`, `statut`),
  KEY `table_sessions_created_at_index` (`created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `table_sessions`.`ouverte_par` `users`

-- Kitchen batches of a restaurant order, numbered 1, 2, … per order.
CREATE TABLE `envois_cuisine` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vente_id` BIGINT UNSIGNED NOT NULL,
  `numero_lot` INT NOT NULL,
  `table_restaurant_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `envois_cuisine_vente_lot_unique` (`vente_id`, `numero_lot`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Credit notes on paid restaurant sales; they post nothing.
CREATE TABLE `avoirs_resto` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vente_id` BIGINT UNSIGNED NOT NULL,
  `caisse_resto_temps_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montant` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `motif_annulation_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `detail` VARCHAR(255) NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `avoirs_resto_vente_id_index` (`vente_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Orders that customers place from their phones at a table, written by the web edition.
CREATE TABLE `commande_client_tables` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `table_restaurant_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `nom_client` VARCHAR(255) NULL DEFAULT NULL,
  `notes` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `temps_estime_minutes` INT NULL DEFAULT NULL,
  `acceptee_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `acceptee_at` TIMESTAMP NULL DEFAULT NULL,
  `recuperee_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `recuperee_at` TIMESTAMP NULL DEFAULT NULL,
  `motif_annulation_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `motif_annulation` VARCHAR(255) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `commande_client_tables_statut_index` (`statut`),
  KEY `commande_client_tables_table_index` (`table_restaurant_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `commande_client_tables`.`acceptee_par` `users`
-- nomme `commande_client_tables`.`recuperee_par` `users`

CREATE TABLE `commande_client_details` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `commande_client_table_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantite` INT NOT NULL DEFAULT 1,
  `prix_unitaire_indicatif` DECIMAL(15,2) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `commande_client_details_commande_index` (`commande_client_table_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kitchen batches of a dish or menu; validation moves component and prepared stock.
CREATE TABLE `preparations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `designation` VARCHAR(255) NULL DEFAULT NULL,
  `quantite_a_preparer` INT NOT NULL DEFAULT 1,
  `temps_preparation_minutes` INT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NULL DEFAULT 'encours',
  `commentaire` TEXT NULL DEFAULT NULL,
  `createur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `validateur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_validation` TIMESTAMP NULL DEFAULT NULL,
  `cout_total` DECIMAL(15,2) NULL DEFAULT NULL,
  `quantite_vendue` INT NULL DEFAULT NULL,
  `quantite_non_vendue` INT NULL DEFAULT NULL,
  `date_cloture` TIMESTAMP NULL DEFAULT NULL,
  `annulateur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_annulation` TIMESTAMP NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `preparations_produit_id_index` (`produit_id`),
  KEY `preparations_statut_index` (`statut`),
  KEY `preparations_created_at_index` (`created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `preparations`.`createur` `users`
-- nomme `preparations`.`validateur` `users`
-- nomme `preparations`.`annulateur` `users`

-- Components of a batch, per portion; totals and stocks are set by validation.
CREATE TABLE `preparation_details` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `preparation_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `quantite_unitaire` DECIMAL(15,3) NOT NULL,
  `quantite_totale` DECIMAL(15,3) NULL DEFAULT NULL,
  `stock_avant` DECIMAL(15,3) NULL DEFAULT NULL,
  `stock_apres` DECIMAL(15,3) NULL DEFAULT NULL,
  `cmup` DECIMAL(15,2) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `preparation_details_preparation_id_index` (`preparation_id`),
  CONSTRAINT `preparation_details_preparation_id_foreign` FOREIGN KEY (`preparation_id`) REFERENCES `preparations` (`id`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
