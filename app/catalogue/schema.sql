-- Products; other modules change the stock and cost columns and keep `stock_prepare`.
CREATE TABLE `produits` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `numproduit` VARCHAR(30) NULL DEFAULT NULL,
  `codebarre` VARCHAR(100) NULL DEFAULT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `type_produit` VARCHAR(20) NULL DEFAULT 'Simple',
  `univers_vente` VARCHAR(20) NULL DEFAULT 'supermarche',
  `codeCategorie` VARCHAR(30) NULL DEFAULT NULL,
  `categorie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `fournisseur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `prixachatht` DECIMAL(15,2) NULL DEFAULT NULL,
  `prixachatttc` DECIMAL(15,2) NULL DEFAULT NULL,
  `tva` DECIMAL(8,2) NULL DEFAULT NULL,
  `prixdeventeht` DECIMAL(15,2) NULL DEFAULT NULL,
  `prixdeventettc` DECIMAL(15,2) NULL DEFAULT NULL,
  `prixsurplus` DECIMAL(15,2) NULL DEFAULT NULL,
  `reduction` DECIMAL(15,2) NULL DEFAULT NULL,
  `quantiteseuil` DECIMAL(15,3) NULL DEFAULT NULL,
  `quantitealerte` DECIMAL(15,3) NULL DEFAULT NULL,
  `quantitestock` DECIMAL(15,3) NOT NULL DEFAULT 0,
  `stock_prepare` DECIMAL(15,3) NULL DEFAULT NULL,
  `gestion_stock` TINYINT(1) NOT NULL DEFAULT 1,
  `cmup` DECIMAL(23,10) NULL DEFAULT NULL,
  `temps_preparation_minutes` INT NULL DEFAULT NULL,
  `image` VARCHAR(255) NULL DEFAULT NULL,
  `famille_unite` VARCHAR(50) NULL DEFAULT NULL,
  `unite` VARCHAR(20) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NULL DEFAULT 'ac',
  `createur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `modificateur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `produits_numproduit_unique` (`numproduit`),
  UNIQUE KEY `produits_codebarre_unique` (`codebarre`),
  KEY `produits_libelle_index` (`libelle`),
  KEY `produits_categorie_id_index` (`categorie_id`),
  KEY `produits_statut_index` (`statut`),
  KEY `produits_recherche_index` (`statut`, `libelle`, `codebarre`),
  KEY `produits_fournisseur_id_index` (`fournisseur_id`),
  KEY `produits_univers_vente_index` (`univers_vente`),
  KEY `produits_type_produit_index` (`type_produit`),
  KEY `produits_stock_alerte_index` (`quantitestock`, `quantitealerte`),
  KEY `produits_statut_stock_index` (`statut`, `quantitestock`, `cmup`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `produits`.`createur` `users`
-- nomme `produits`.`modificateur` `users`
-- Last number given per kind of catalogue record ('produit', 'categorie', 'promotion'), read FOR UPDATE.
CREATE TABLE `compteurs_catalogue` (
  `cle` VARCHAR(30) NOT NULL,
  `valeur` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`cle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Stock movements: the catalogue writes the 'stock initial' row of a new
-- product; delivery notes, write-offs, inventories and sales write the others.
CREATE TABLE `mouvements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `numero` VARCHAR(30) NULL DEFAULT NULL,
  `typeMouvement` VARCHAR(50) NULL DEFAULT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `identifiantObjet` VARCHAR(100) NULL DEFAULT NULL,
  `reference` VARCHAR(100) NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantiteAvant` DECIMAL(15,3) NULL DEFAULT NULL,
  `quantiteMouv` DECIMAL(15,3) NULL DEFAULT NULL,
  `quantiteApres` DECIMAL(15,3) NULL DEFAULT NULL,
  `cmup` DECIMAL(15,2) NULL DEFAULT NULL,
  `journee_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `magasin_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `mouvements_code_magasin_numero_unique` (`code_magasin`, `numero`),
  KEY `mouvements_produit_id_index` (`produit_id`, `created_at`),
  KEY `mouvements_created_at_index` (`created_at`, `deleted_at`),
  KEY `mouvements_objet_index` (`identifiantObjet`, `typeMouvement`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `mouvements`.`session_id` `sessionventes`
-- The live (undeleted, dated) movements by day of `created_at`, for the journal's
-- count: kept by the triggers below on one server, by the one movement writer on a
-- cluster. Each server writes only rows of its own `noeud` (as the sales' day
-- totals do), signed deltas that readers sum; `tranche` (the connection modulo 16)
-- spreads one day so that workstations do not queue on one row.
CREATE TABLE `mouvements_jours_noeuds` (
  `jour` DATE NOT NULL,
  `noeud` INT UNSIGNED NOT NULL,
  `tranche` TINYINT UNSIGNED NOT NULL,
  `nombre` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour`, `noeud`, `tranche`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `familles` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `libelle` TEXT NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Categories are soft-deleted; other modules list those whose `statut` is 'ac'.
CREATE TABLE `categories` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `codeCategorie` VARCHAR(30) NOT NULL,
  `libelleCategorie` VARCHAR(255) NOT NULL,
  `famille_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `createur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `modificateur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut` VARCHAR(20) NULL DEFAULT 'ac',
  `ordre` INT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `categories_codecategorie_unique` (`codeCategorie`),
  KEY `categories_libellecategorie_index` (`libelleCategorie`),
  KEY `categories_famille_id_index` (`famille_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `categories`.`createur` `users`
-- nomme `categories`.`modificateur` `users`
CREATE TABLE `types_mesure` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `libelle` VARCHAR(50) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `est_defaut` TINYINT(1) NOT NULL DEFAULT 0,
  `ordre` INT NOT NULL DEFAULT 0,
  `defaut_unique` TINYINT AS (IF(`est_defaut` = 1, 1, NULL)) PERSISTENT,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `types_mesure_libelle_unique` (`libelle`),
  UNIQUE KEY `types_mesure_defaut_unique` (`defaut_unique`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Older rows may hold more than one default type: the first, the one readers take, stays.
-- remplissage `types_mesure`.`defaut_unique`
UPDATE `types_mesure` t JOIN (SELECT MIN(id) AS garde FROM `types_mesure` WHERE est_defaut = 1) g
  SET t.est_defaut = 0 WHERE t.est_defaut = 1 AND t.id <> g.garde;
CREATE TABLE `unites_mesure` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `type_mesure_id` BIGINT UNSIGNED NOT NULL,
  `libelle` VARCHAR(20) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `est_defaut` TINYINT(1) NOT NULL DEFAULT 0,
  `ordre` INT NOT NULL DEFAULT 0,
  `defaut_type` BIGINT UNSIGNED AS (IF(`est_defaut` = 1, `type_mesure_id`, NULL)) PERSISTENT,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `unites_mesure_type_libelle_unique` (`type_mesure_id`, `libelle`),
  UNIQUE KEY `unites_mesure_defaut_unique` (`defaut_type`),
  KEY `unites_mesure_libelle_index` (`libelle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Older rows may hold more than one default unit of a type: the first stays.
-- remplissage `unites_mesure`.`defaut_type`
UPDATE `unites_mesure` u JOIN (SELECT type_mesure_id, MIN(id) AS garde FROM `unites_mesure` WHERE est_defaut = 1 GROUP BY type_mesure_id) g
  ON g.type_mesure_id = u.type_mesure_id SET u.est_defaut = 0 WHERE u.est_defaut = 1 AND u.id <> g.garde;
CREATE TABLE `motifs_annulation` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(150) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `ordre` INT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `motifs_annulation_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `groupes_complements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `min_selection` INT NOT NULL DEFAULT 0,
  `max_selection` INT NULL DEFAULT NULL,
  `obligatoire` TINYINT(1) NOT NULL DEFAULT 0,
  `choix_unique` TINYINT(1) NOT NULL DEFAULT 0,
  `ordre` INT NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `groupes_complements_produit_id_index` (`produit_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `complements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `groupe_complement_id` BIGINT UNSIGNED NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `prix_supplement` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `produit_lie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `gere_stock` TINYINT(1) NOT NULL DEFAULT 0,
  `quantite_consommee_stock` DECIMAL(15,3) NOT NULL DEFAULT 1,
  `ordre` INT NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `complements_groupe_complement_id_index` (`groupe_complement_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `complements`.`produit_lie_id` `produits`
CREATE TABLE `etiquettes_produits` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `afficher_codebarre` TINYINT(1) NOT NULL DEFAULT 1,
  `afficher_prix_barre` TINYINT(1) NOT NULL DEFAULT 0,
  `prix_barre` DECIMAL(15,2) NULL DEFAULT NULL,
  `texte_complementaire` VARCHAR(30) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `etiquettes_produits_produit_id_unique` (`produit_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `contextes_vente` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(120) NOT NULL,
  `libelle` VARCHAR(100) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `ordre` INT NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `contextes_vente_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `surcharges_contexte_vente` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `contexte_vente_id` BIGINT UNSIGNED NOT NULL,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `type_cible` VARCHAR(20) NOT NULL DEFAULT 'tous',
  `categorie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `type_valeur` VARCHAR(20) NOT NULL DEFAULT 'pourcentage',
  `valeur` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `surcharges_contexte_vente_contexte_index` (`contexte_vente_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `surcharge_contexte_vente_produit` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `surcharge_contexte_vente_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `surcharge_contexte_vente_produit_unique` (`surcharge_contexte_vente_id`, `produit_id`),
  KEY `surcharge_contexte_vente_produit_produit_index` (`produit_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `regles_prix` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `contexte_vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `unite_vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `magasin_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `categorie_tarifaire_client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `prix` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `quantite_min` DECIMAL(15,3) NULL DEFAULT NULL,
  `priorite` INT NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `date_debut` DATE NULL DEFAULT NULL,
  `date_fin` DATE NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `regles_prix_produit_index` (`produit_id`, `actif`),
  KEY `regles_prix_contexte_index` (`contexte_vente_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- A customer price category is a number with no table of its own.
-- nomme `regles_prix`.`categorie_tarifaire_client_id` rien
CREATE TABLE `promotions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `numpromotion` VARCHAR(30) NOT NULL,
  `titre` VARCHAR(255) NOT NULL,
  `type_promotion` VARCHAR(50) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `code_promo` VARCHAR(50) NULL DEFAULT NULL,
  `date_debut` DATETIME NULL DEFAULT NULL,
  `date_fin` DATETIME NULL DEFAULT NULL,
  `est_permanente` TINYINT(1) NOT NULL DEFAULT 0,
  `jour_semaine` VARCHAR(10) NULL DEFAULT NULL,
  `mois_annee` VARCHAR(10) NULL DEFAULT NULL,
  `heure_debut` TIME NULL DEFAULT NULL,
  `heure_fin` TIME NULL DEFAULT NULL,
  `categorie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `categorie_client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `client_fidele_achats_min` INT NULL DEFAULT NULL,
  `periode_fidelite` VARCHAR(20) NOT NULL DEFAULT 'tout',
  `mode_fidelite` VARCHAR(20) NOT NULL DEFAULT 'seuil',
  `seuil_montant` DECIMAL(15,2) NULL DEFAULT NULL,
  `seuil_quantite` INT NULL DEFAULT NULL,
  `type_reduction` VARCHAR(20) NOT NULL DEFAULT 'pourcentage',
  `valeur_reduction` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `valeur_reduction_max` DECIMAL(15,2) NULL DEFAULT NULL,
  `produit_offert_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantite_offerte` INT NULL DEFAULT NULL,
  `quantite_requise` INT NULL DEFAULT NULL,
  `quantite_cible` INT NULL DEFAULT NULL,
  `prix_special_cible` DECIMAL(15,2) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'actif',
  `createur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `modificateur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  `modifie_le` TIMESTAMP(6) NOT NULL DEFAULT CURRENT_TIMESTAMP(6) ON UPDATE CURRENT_TIMESTAMP(6),
  PRIMARY KEY (`id`),
  UNIQUE KEY `promotions_numpromotion_unique` (`numpromotion`),
  UNIQUE KEY `promotions_code_promo_unique` (`code_promo`),
  KEY `promotions_statut_index` (`statut`, `deleted_at`),
  KEY `promotions_type_index` (`type_promotion`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `promotions`.`createur` `users`
-- nomme `promotions`.`modificateur` `users`
-- A customer price category is a number with no table of its own.
-- nomme `promotions`.`categorie_client_id` rien
-- nomme `promotions`.`produit_offert_id` `produits`
CREATE TABLE `promotion_produits` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `promotion_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `quantite_requise` INT NOT NULL DEFAULT 1,
  `prix_special` DECIMAL(15,2) NULL DEFAULT NULL,
  `type_produit` VARCHAR(20) NULL DEFAULT 'principal',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `modifie_le` TIMESTAMP(6) NOT NULL DEFAULT CURRENT_TIMESTAMP(6) ON UPDATE CURRENT_TIMESTAMP(6),
  PRIMARY KEY (`id`),
  KEY `promotion_produits_promotion_index` (`promotion_id`),
  KEY `promotion_produits_produit_index` (`produit_id`, `quantite_requise`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `promotion_conditions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `promotion_id` BIGINT UNSIGNED NOT NULL,
  `condition_type` VARCHAR(30) NOT NULL,
  `condition_value` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `operation` VARCHAR(10) NULL DEFAULT '>=',
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantite` INT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `modifie_le` TIMESTAMP(6) NOT NULL DEFAULT CURRENT_TIMESTAMP(6) ON UPDATE CURRENT_TIMESTAMP(6),
  PRIMARY KEY (`id`),
  KEY `promotion_conditions_promotion_index` (`promotion_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Sale units of a product; coefficient_vers_stock is stock units per sale unit.
CREATE TABLE `unites_vente` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `libelle` VARCHAR(100) NOT NULL,
  `coefficient_vers_stock` DECIMAL(15,6) NOT NULL DEFAULT 1,
  `precision_decimale` INT NOT NULL DEFAULT 0,
  `mode_arrondi` VARCHAR(20) NULL DEFAULT NULL,
  `est_defaut` TINYINT(1) NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `unites_vente_produit_actif_index` (`produit_id`, `actif`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Movements written before the column existed name their store by its code only.
-- remplissage `mouvements`.`magasin_id`
UPDATE `mouvements` m JOIN `magasins` g ON g.codeMagasin = m.code_magasin SET m.magasin_id = g.id WHERE m.magasin_id IS NULL;
-- A movement counts while it is dated and not deleted.
CREATE TRIGGER `mouvements_comptes_ajout` AFTER INSERT ON `mouvements` FOR EACH ROW
BEGIN
  IF NEW.deleted_at IS NULL AND NEW.created_at IS NOT NULL THEN
    INSERT INTO mouvements_jours_noeuds (jour, noeud, tranche, nombre) VALUES (DATE(NEW.created_at), CRC32(CONCAT(@@hostname, ':', @@port)), CONNECTION_ID() % 16, 1)
      ON DUPLICATE KEY UPDATE nombre = nombre + VALUES(nombre);
  END IF;
END;
CREATE TRIGGER `mouvements_comptes_modification` AFTER UPDATE ON `mouvements` FOR EACH ROW
BEGIN
  DECLARE compte_avant BOOLEAN DEFAULT OLD.deleted_at IS NULL AND OLD.created_at IS NOT NULL;
  DECLARE compte_apres BOOLEAN DEFAULT NEW.deleted_at IS NULL AND NEW.created_at IS NOT NULL;
  IF NOT (compte_avant AND compte_apres AND DATE(OLD.created_at) = DATE(NEW.created_at)) THEN
    IF compte_avant THEN
      INSERT INTO mouvements_jours_noeuds (jour, noeud, tranche, nombre) VALUES (DATE(OLD.created_at), CRC32(CONCAT(@@hostname, ':', @@port)), CONNECTION_ID() % 16, -1)
        ON DUPLICATE KEY UPDATE nombre = nombre + VALUES(nombre);
    END IF;
    IF compte_apres THEN
      INSERT INTO mouvements_jours_noeuds (jour, noeud, tranche, nombre) VALUES (DATE(NEW.created_at), CRC32(CONCAT(@@hostname, ':', @@port)), CONNECTION_ID() % 16, 1)
        ON DUPLICATE KEY UPDATE nombre = nombre + VALUES(nombre);
    END IF;
  END IF;
END;
CREATE TRIGGER `mouvements_comptes_suppression` AFTER DELETE ON `mouvements` FOR EACH ROW
BEGIN
  IF OLD.deleted_at IS NULL AND OLD.created_at IS NOT NULL THEN
    INSERT INTO mouvements_jours_noeuds (jour, noeud, tranche, nombre) VALUES (DATE(OLD.created_at), CRC32(CONCAT(@@hostname, ':', @@port)), CONNECTION_ID() % 16, -1)
      ON DUPLICATE KEY UPDATE nombre = nombre + VALUES(nombre);
  END IF;
END;
-- Rebuilt from the movements with the sales' totals (in the till schema), as rows
-- of the node that runs it.
DELETE FROM `mouvements_jours_noeuds`;
INSERT INTO `mouvements_jours_noeuds` (jour, noeud, tranche, nombre)
  SELECT DATE(created_at), CRC32(CONCAT(@@hostname, ':', @@port)), 0, COUNT(*) FROM mouvements
  WHERE deleted_at IS NULL AND created_at IS NOT NULL GROUP BY DATE(created_at);
