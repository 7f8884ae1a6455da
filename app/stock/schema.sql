-- Suppliers; `codeFour` is "FR" + the highest id + 1 at creation.
CREATE TABLE `fournisseurs` (
  `idFour` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `codeFour` VARCHAR(30) NULL DEFAULT NULL,
  `nom` VARCHAR(255) NULL DEFAULT NULL,
  `commune` VARCHAR(255) NULL DEFAULT NULL,
  `contact` VARCHAR(255) NULL DEFAULT NULL,
  `email` VARCHAR(255) NULL DEFAULT NULL,
  `statut` VARCHAR(10) NOT NULL DEFAULT 'ac',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`idFour`),
  UNIQUE KEY `fournisseurs_codefour_unique` (`codeFour`),
  KEY `fournisseurs_statut_nom_index` (`statut`, `nom`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Supplier delivery notes; the settlement columns belong to the treasury.
CREATE TABLE `bonlivraisons` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numbl` VARCHAR(100) NULL DEFAULT NULL,
  `codeBL` VARCHAR(50) NULL DEFAULT NULL,
  `fournisseur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `commande_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `commentaire` TEXT NULL DEFAULT NULL,
  `createur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `modificateur` BIGINT UNSIGNED NULL DEFAULT NULL,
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
  UNIQUE KEY `bonlivraisons_codebl_unique` (`codeBL`),
  KEY `bonlivraisons_commande_id_index` (`commande_id`),
  KEY `bonlivraisons_numbl_index` (`numbl`, `fournisseur_id`),
  KEY `bonlivraisons_fournisseur_statut_index` (`fournisseur_id`, `statut`),
  KEY `bonlivraisons_date_validation_index` (`dateValidation`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `bonlivraisons`.`createur` `users`
-- nomme `bonlivraisons`.`modificateur` `users`
-- Purchasing counters, read FOR UPDATE: 'bonlivraison' holds the last note
-- number given (seeded from the highest numeric code); 'fournisseur' only
-- serialises the supplier codes.
CREATE TABLE `compteurs_achats` (
  `cle` VARCHAR(30) NOT NULL,
  `valeur` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`cle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Purchase lines of delivery notes; a validated line is an expiry-dated batch
-- (`datePeremption`, `quantiteReste`) that sales, write-offs and inventories consume.
CREATE TABLE `achats` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bonlivraison_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `commande_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantiteCommandee` DECIMAL(15,3) NULL DEFAULT NULL,
  `quantiteLivree` DECIMAL(15,3) NULL DEFAULT NULL,
  `puAchatHT` DECIMAL(18,4) NULL DEFAULT NULL,
  `puAchatTTC` DECIMAL(18,4) NULL DEFAULT NULL,
  `totalHT` DECIMAL(18,4) NULL DEFAULT NULL,
  `totalTTC` DECIMAL(18,4) NULL DEFAULT NULL,
  `valeurTVA` DECIMAL(18,4) NULL DEFAULT NULL,
  `cmup` DECIMAL(18,4) NULL DEFAULT NULL,
  `codeBL` VARCHAR(50) NULL DEFAULT NULL,
  `datePeremption` DATE NULL DEFAULT NULL,
  `arsi` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantiteReste` DECIMAL(15,3) NULL DEFAULT NULL,
  `createur` VARCHAR(30) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'encours',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `achats_bonlivraison_id_index` (`bonlivraison_id`),
  KEY `achats_lots_index` (`produit_id`, `statut`, `datePeremption`),
  KEY `achats_peremption_index` (`statut`, `datePeremption`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Supplier purchase orders; `noCommande` is "CMD" + id. Amounts are whole.
CREATE TABLE `commandes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `noCommande` VARCHAR(30) NULL DEFAULT NULL,
  `dateCommande` DATE NULL DEFAULT NULL,
  `fournisseur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `commentaire` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'encours',
  `totaCommandeHT` BIGINT NULL DEFAULT NULL,
  `totaCommandeTTC` BIGINT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `commandes_nocommande_unique` (`noCommande`),
  KEY `commandes_fournisseur_id_index` (`fournisseur_id`),
  KEY `commandes_statut_date_index` (`statut`, `dateCommande`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `commande_details` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `commande_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantiteCommandee` BIGINT NOT NULL DEFAULT 1,
  `puAchatHT` BIGINT NULL DEFAULT NULL,
  `puAchatTTC` BIGINT NULL DEFAULT NULL,
  `totalHT` BIGINT NULL DEFAULT NULL,
  `totalTTC` BIGINT NULL DEFAULT NULL,
  `createur` VARCHAR(30) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'encours',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `commande_details_commande_produit_index` (`commande_id`, `produit_id`),
  KEY `commande_details_produit_id_index` (`produit_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Write-offs, numbered "DEM" + 8 digits per store; never changed.
CREATE TABLE `demarques` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `numero` VARCHAR(30) NULL DEFAULT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantiteDemarque` BIGINT NULL DEFAULT NULL,
  `motif` VARCHAR(50) NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `demarques_code_magasin_numero_unique` (`code_magasin`, `numero`),
  KEY `demarques_created_at_index` (`created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- What each sale, write-off or inventory took from a batch (`achats` row),
-- earliest expiry first; shared with the till's sale validation.
CREATE TABLE `consommations_lots_peremption` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `achat_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `vente_detail_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `mouvement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantite` DECIMAL(15,3) NOT NULL DEFAULT 0,
  `type` VARCHAR(30) NOT NULL DEFAULT 'consommation',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `consommations_lots_achat_id_index` (`achat_id`),
  KEY `consommations_lots_vente_id_index` (`vente_id`),
  KEY `consommations_lots_mouvement_id_index` (`mouvement_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `consommations_lots_peremption`.`vente_detail_id` `ventedetails`
-- Stock counts, numbered "INV" + 8 digits per store; by category or imported
-- (`categorie_id` NULL), or taken under a mandate of the counting devices.
CREATE TABLE `inventaires` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `numero` VARCHAR(30) NULL DEFAULT NULL,
  `designation` VARCHAR(255) NULL DEFAULT NULL,
  `createur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'encours',
  `dateInventaire` DATE NULL DEFAULT NULL,
  `categorie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `mandat_inventaire_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `validateur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `dateValidation` DATETIME NULL DEFAULT NULL,
  `valeurStock` DECIMAL(20,4) NULL DEFAULT NULL,
  `valeurEcartPositif` DECIMAL(20,4) NULL DEFAULT NULL,
  `valeurEcartNegatif` DECIMAL(20,4) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `inventaires_code_magasin_numero_unique` (`code_magasin`, `numero`),
  KEY `inventaires_statut_index` (`statut`, `created_at`),
  KEY `inventaires_mandat_index` (`mandat_inventaire_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `inventaires`.`createur` `users`
-- nomme `inventaires`.`validateur` `users`
CREATE TABLE `inventaire_details` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `inventaire_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantiteStock` DECIMAL(15,3) NULL DEFAULT NULL,
  `cmup` DECIMAL(18,4) NULL DEFAULT NULL,
  `quantiteInventaire` DECIMAL(15,3) NULL DEFAULT NULL,
  `EcartPositif` DECIMAL(20,4) NULL DEFAULT NULL,
  `EcartNegatif` DECIMAL(20,4) NULL DEFAULT NULL,
  `montant` DECIMAL(20,4) NULL DEFAULT NULL,
  `valeurStock` DECIMAL(20,4) NULL DEFAULT NULL,
  `commentaire` TEXT NULL DEFAULT NULL,
  `createur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'encours',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `inventaire_details_inventaire_id_index` (`inventaire_id`, `produit_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `inventaire_details`.`createur` `users`
-- Inventory mandates: requests written by the counting devices, decided here.
CREATE TABLE `mandats_inventaire` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NULL DEFAULT NULL,
  `date` DATETIME NULL DEFAULT NULL,
  `appareil_nom` VARCHAR(255) NULL DEFAULT NULL,
  `appareil_identifiant` VARCHAR(255) NULL DEFAULT NULL,
  `demandeur_user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `valideur_user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `date_validation` DATETIME NULL DEFAULT NULL,
  `date_fin` DATETIME NULL DEFAULT NULL,
  `valeur_stock` DECIMAL(20,4) NULL DEFAULT NULL,
  `ecart_positif` DECIMAL(20,4) NULL DEFAULT NULL,
  `ecart_negatif` DECIMAL(20,4) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `mandats_inventaire_statut_index` (`statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `mandats_inventaire`.`demandeur_user_id` `users`
-- nomme `mandats_inventaire`.`valideur_user_id` `users`
