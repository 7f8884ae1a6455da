-- The company row (first by id) also carries the till switches: 1 on, 0 off.
CREATE TABLE `societes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NULL DEFAULT NULL,
  `nom` VARCHAR(255) NULL DEFAULT NULL,
  `secteur_activite_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `email` VARCHAR(255) NULL DEFAULT NULL,
  `telephone` VARCHAR(30) NULL DEFAULT NULL,
  `adresse` TEXT NULL DEFAULT NULL,
  `capital` VARCHAR(255) NULL DEFAULT NULL,
  `siteWeb` VARCHAR(255) NULL DEFAULT NULL,
  `numero_cnps_employeur` VARCHAR(255) NULL DEFAULT NULL,
  `numero_contribuable` VARCHAR(255) NULL DEFAULT NULL,
  `registre_commerce` VARCHAR(100) NULL DEFAULT NULL,
  `banque_nom` VARCHAR(150) NULL DEFAULT NULL,
  `banque_numero_compte` VARCHAR(60) NULL DEFAULT NULL,
  `banque_swift` VARCHAR(20) NULL DEFAULT NULL,
  `langue_defaut` VARCHAR(10) NULL DEFAULT 'fr',
  `pays_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `modele_etat_financier_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `carte_fidelite_verso_texte` VARCHAR(2000) NULL DEFAULT NULL,
  `cachet` VARCHAR(255) NULL DEFAULT NULL,
  `signature_responsable` VARCHAR(255) NULL DEFAULT NULL,
  `nom_responsable_signature` VARCHAR(255) NULL DEFAULT NULL,
  `max_tablettes_service` INT UNSIGNED NULL DEFAULT NULL,
  `delai_inactivite_caisse_minutes` INT NULL DEFAULT 30,
  `duree_session_commande_client_minutes` INT NULL DEFAULT 20,
  `mise_attente` TINYINT(1) NOT NULL DEFAULT 1,
  `vente_attente` TINYINT(1) NOT NULL DEFAULT 1,
  `supprime_vente` TINYINT(1) NOT NULL DEFAULT 1,
  `mdp_confirmation_suppression` TINYINT(1) NOT NULL DEFAULT 1,
  `son_notification_commande_client` TINYINT(1) NOT NULL DEFAULT 1,
  `liste_plat` TINYINT(1) NOT NULL DEFAULT 1,
  `liste_client` TINYINT(1) NOT NULL DEFAULT 1,
  `mes_der_vente` TINYINT(1) NOT NULL DEFAULT 1,
  `reservation` TINYINT(1) NOT NULL DEFAULT 1,
  `vente_comptoir_unitaire` TINYINT(1) NOT NULL DEFAULT 1,
  `vente_comptoir_total` TINYINT(1) NOT NULL DEFAULT 1,
  `paiement_mix_vente` TINYINT(1) NOT NULL DEFAULT 1,
  `caisse_afficher_selecteur_contexte` TINYINT(1) NOT NULL DEFAULT 1,
  `caisse_afficher_serveur_standard` TINYINT(1) NOT NULL DEFAULT 1,
  `caisse_afficher_serveur_resto` TINYINT(1) NOT NULL DEFAULT 1,
  `caisse_autoriser_impression_avant_validation` TINYINT(1) NOT NULL DEFAULT 1,
  `utiliser_code_promo` TINYINT(1) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `societes_code_unique` (`code`),
  KEY `societes_secteur_activite_id_index` (`secteur_activite_id`),
  KEY `societes_pays_id_index` (`pays_id`),
  KEY `societes_modele_etat_financier_id_index` (`modele_etat_financier_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `societes`.`pays_id` `rh_pays`
-- devise holds the symbol of a devises row; gestionStock 0 means stock is not kept.
CREATE TABLE `magasins` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `societe_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `codeMagasin` VARCHAR(50) NOT NULL,
  `NomMagasin` VARCHAR(255) NOT NULL,
  `type_magasin` VARCHAR(20) NULL DEFAULT 'supermarche',
  `email` VARCHAR(255) NULL DEFAULT NULL,
  `telephone` VARCHAR(30) NULL DEFAULT NULL,
  `gestionStock` TINYINT(1) NOT NULL DEFAULT 1,
  `devise` VARCHAR(20) NULL DEFAULT NULL,
  `adresse` TEXT NULL DEFAULT NULL,
  `entete` VARCHAR(2000) NULL DEFAULT NULL,
  `piedPage` VARCHAR(2000) NULL DEFAULT NULL,
  `information` VARCHAR(2000) NULL DEFAULT NULL,
  `statut` VARCHAR(10) NOT NULL DEFAULT 'ac',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `magasins_codemagasin_unique` (`codeMagasin`),
  KEY `magasins_societe_id_index` (`societe_id`),
  KEY `magasins_statut_index` (`statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- libelle is the whole rate in percent; code is "TVA" followed by it.
CREATE TABLE `tvas` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(20) NULL DEFAULT NULL,
  `libelle` VARCHAR(50) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `tvas_libelle_unique` (`libelle`),
  KEY `tvas_actif_index` (`actif`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `arsis` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `libelle` VARCHAR(50) NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- code is made from the name once, with "-2", "-3"... when taken.
CREATE TABLE `moyens_paiement` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `nom` VARCHAR(50) NOT NULL,
  `code` VARCHAR(100) NOT NULL,
  `icone` VARCHAR(60) NULL DEFAULT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `ordre` INT NOT NULL DEFAULT 0,
  `code_fne` VARCHAR(20) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `moyens_paiement_code_unique` (`code`),
  KEY `moyens_paiement_actif_ordre_index` (`actif`, `ordre`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `types_caisse` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(30) NOT NULL,
  `libelle` VARCHAR(100) NOT NULL,
  `badge_class` VARCHAR(40) NOT NULL DEFAULT 'bg-secondary',
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `ordre` INT NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `types_caisse_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- One row per store; caisses_concernees is a JSON array of till kinds, NULL for all of them.
CREATE TABLE `magasin_parametres_precommande` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `magasin_id` BIGINT UNSIGNED NOT NULL,
  `activee` TINYINT(1) NOT NULL DEFAULT 0,
  `mode_stock` VARCHAR(30) NULL DEFAULT 'validation_paiement',
  `affichage_auto` TINYINT(1) NOT NULL DEFAULT 1,
  `longueur_code` TINYINT UNSIGNED NOT NULL DEFAULT 4,
  `expiration_minutes` INT UNSIGNED NULL DEFAULT NULL,
  `caisses_concernees` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `magasin_parametres_precommande_magasin_id_unique` (`magasin_id`),
  CONSTRAINT `magasin_parametres_precommande_magasin_id_foreign` FOREIGN KEY (`magasin_id`) REFERENCES `magasins` (`id`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The row with the smallest id holds the programme's settings.
CREATE TABLE `parametres_fidelite` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `actif` TINYINT(1) NOT NULL DEFAULT 0,
  `mode_gain` VARCHAR(20) NULL DEFAULT 'fixe',
  `points_fixe_par_vente` INT NOT NULL DEFAULT 10,
  `montant_par_point` DECIMAL(15,2) NOT NULL DEFAULT 1000.00,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `paliers_fidelite` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `libelle` VARCHAR(150) NOT NULL,
  `seuil_points` INT NOT NULL,
  `type_recompense` VARCHAR(30) NOT NULL,
  `valeur` DECIMAL(15,2) NULL DEFAULT NULL,
  `produit_offert_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut` VARCHAR(10) NOT NULL DEFAULT 'ac',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `paliers_fidelite_statut_seuil_points_index` (`statut`, `seuil_points`),
  KEY `paliers_fidelite_produit_offert_id_index` (`produit_offert_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `paliers_fidelite`.`produit_offert_id` `produits`
CREATE TABLE `secteurs_activite` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `libelle` VARCHAR(255) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `ordre` INT NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `secteurs_activite_actif_ordre_index` (`actif`, `ordre`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Countries shared by every country list; code is two letters.
CREATE TABLE `rh_pays` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(2) NOT NULL,
  `nom` VARCHAR(255) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_pays_code_unique` (`code`),
  KEY `rh_pays_nom_index` (`nom`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `modeles_etats_financiers` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(100) NOT NULL,
  `code_dgi` VARCHAR(20) NULL DEFAULT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `libelle_colonne_reference` VARCHAR(30) NULL DEFAULT 'Code',
  `description` TEXT NULL DEFAULT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `modeles_etats_financiers_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
