-- One sales day per date; ouverte_unique keeps a single open day for the whole company.
CREATE TABLE `journees` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `numero` VARCHAR(30) NULL DEFAULT NULL,
  `createur` VARCHAR(255) NULL DEFAULT NULL,
  `dateJournee` DATE NULL DEFAULT NULL,
  `heureOuverture` TIME NULL DEFAULT NULL,
  `statut` VARCHAR(20) NULL DEFAULT NULL,
  `modificateur` VARCHAR(255) NULL DEFAULT NULL,
  `dateFermeture` DATE NULL DEFAULT NULL,
  `heureFermeture` TIME NULL DEFAULT NULL,
  `dateHeureFermeture` DATETIME NULL DEFAULT NULL,
  `ouverte_unique` TINYINT AS (IF(`statut` = 'Ouvert', 1, NULL)) PERSISTENT,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `journees_datejournee_unique` (`dateJournee`),
  UNIQUE KEY `journees_ouverte_unique` (`ouverte_unique`),
  UNIQUE KEY `journees_magasin_numero_unique` (`code_magasin`, `numero`),
  KEY `journees_statut_index` (`statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- One seller's shift at one till type. vendeur is the seller's id as text;
-- ouverte_cle keeps one open confirmed session per seller and till type.
CREATE TABLE `sessionventes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `numero` VARCHAR(30) NULL DEFAULT NULL,
  `journee_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `vendeur` VARCHAR(30) NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montantTrouveCaisse` BIGINT NULL DEFAULT 0,
  `statutMontantTrouveCaisse` VARCHAR(20) NOT NULL DEFAULT 'confirmer',
  `statut` VARCHAR(20) NOT NULL DEFAULT 'Ouvert',
  `type_caisse` VARCHAR(20) NULL DEFAULT 'caisse',
  `origine` VARCHAR(20) NULL DEFAULT NULL,
  `statut_verrouillage` VARCHAR(20) NULL DEFAULT 'deverrouille',
  `montantDeclare` DECIMAL(15,2) NULL DEFAULT NULL,
  `chiffreAffaire` DECIMAL(15,2) NULL DEFAULT NULL,
  `ecart` DECIMAL(15,2) NULL DEFAULT NULL,
  `ecart_motif` VARCHAR(1000) NULL DEFAULT NULL,
  `ecart_justifie_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `ecart_justifie_le` DATETIME NULL DEFAULT NULL,
  `dateHeureFermeture` DATETIME NULL DEFAULT NULL,
  `fermerPar` VARCHAR(255) NULL DEFAULT NULL,
  `ouverte_cle` VARCHAR(60) AS (IF(`statut` = 'Ouvert' AND `statutMontantTrouveCaisse` = 'confirmer', CONCAT(`vendeur`, '_', COALESCE(`type_caisse`, 'caisse')), NULL)) PERSISTENT,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `sessionventes_ouverte_cle_unique` (`ouverte_cle`),
  UNIQUE KEY `sessionventes_magasin_numero_unique` (`code_magasin`, `numero`),
  KEY `sessionventes_vendeur_statut_index` (`vendeur`, `type_caisse`, `statut`),
  KEY `sessionventes_statut_index` (`statut`),
  KEY `sessionventes_journee_id_index` (`journee_id`),
  KEY `sessionventes_created_at_index` (`created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `sessionventes`.`ecart_justifie_par` `users`
-- Per-currency amounts of a session; never filled by this system yet.
CREATE TABLE `session_devise_montants` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `session_id` BIGINT UNSIGNED NOT NULL,
  `devise_id` BIGINT UNSIGNED NOT NULL,
  `montant_ouverture` DECIMAL(15,2) NULL DEFAULT NULL,
  `montant_fermeture` DECIMAL(15,2) NULL DEFAULT NULL,
  `taux_conversion` DECIMAL(18,6) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `session_devise_montants_session_devise_unique` (`session_id`, `devise_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `session_devise_montants`.`session_id` `sessionventes`
-- A sale: 'encours' (open cart), 'attente' (held), 'valide'; cancelled ones
-- are 'vente annulée' or 'annuler'. type_caisse 'caisse' or 'resto'.
CREATE TABLE `ventes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numvente` VARCHAR(30) NULL DEFAULT NULL,
  `numTicket` VARCHAR(50) NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `vendeur` VARCHAR(255) NULL DEFAULT NULL,
  `type_caisse` VARCHAR(20) NOT NULL DEFAULT 'caisse',
  `statut` VARCHAR(30) NOT NULL DEFAULT 'encours',
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `journee_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `contexte_vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `serveur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `table_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `table_session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `couverts` INT NULL DEFAULT NULL,
  `statut_cuisine` VARCHAR(30) NULL DEFAULT NULL,
  `verrouille_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `verrouille_le` DATETIME NULL DEFAULT NULL,
  `totalVente` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `montantHT` DECIMAL(15,2) NULL DEFAULT 0,
  `tva` DECIMAL(15,2) NULL DEFAULT 0,
  `remise` DECIMAL(15,2) NULL DEFAULT NULL,
  `modePaiement` VARCHAR(30) NULL DEFAULT NULL,
  `espece` DECIMAL(15,2) NULL DEFAULT NULL,
  `monnaie` DECIMAL(15,2) NULL DEFAULT NULL,
  `details_paiement` TEXT NULL DEFAULT NULL,
  `commentaire` TEXT NULL DEFAULT NULL,
  `montant_paye` DECIMAL(15,2) NULL DEFAULT NULL,
  `statut_paiement` VARCHAR(30) NULL DEFAULT NULL,
  `dateCreation` DATETIME NULL DEFAULT NULL,
  `dateValidation` DATETIME NULL DEFAULT NULL,
  `dateAnnulation` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  `codeClient` VARCHAR(50) NULL DEFAULT NULL,
  `nom_client` VARCHAR(255) NULL DEFAULT NULL,
  `typeVente` VARCHAR(20) NULL DEFAULT NULL,
  `magasin_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `devise_paiement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montant_devise_paiement` DECIMAL(15,2) NULL DEFAULT NULL,
  `taux_devise_paiement` DECIMAL(18,6) NULL DEFAULT NULL,
  `code_precommande` VARCHAR(20) NULL DEFAULT NULL,
  `session_remboursement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `annulee_apres_cloture` TINYINT(1) NOT NULL DEFAULT 0,
  `numero_caisse` VARCHAR(30) AS (IF(`numvente` REGEXP '^V[CRD][0-9]{8,}$', `numvente`, NULL)) PERSISTENT,
  `encours_cle` VARCHAR(60) AS (IF(`statut` = 'encours' AND `deleted_at` IS NULL AND `user_id` IS NOT NULL, CONCAT(`user_id`, '_', `type_caisse`), NULL)) PERSISTENT,
  PRIMARY KEY (`id`),
  UNIQUE KEY `ventes_numero_caisse_unique` (`numero_caisse`),
  UNIQUE KEY `ventes_encours_cle_unique` (`encours_cle`),
  UNIQUE KEY `ventes_code_precommande_unique` (`code_precommande`),
  KEY `ventes_session_statut_index` (`session_id`, `statut`),
  KEY `ventes_session_remboursement_id_index` (`session_remboursement_id`),
  KEY `ventes_vendeur_suppression_index` (`user_id`, `type_caisse`, `statut`, `deleted_at`),
  KEY `ventes_journee_id_index` (`journee_id`),
  KEY `ventes_created_at_index` (`created_at`),
  KEY `ventes_statut_liste_index` (`statut`, `deleted_at`, `created_at`, `id`, `numTicket`, `dateValidation`),
  KEY `ventes_type_liste_index` (`typeVente`, `deleted_at`, `created_at`),
  KEY `ventes_statut_validation_index` (`statut`, `dateValidation`, `deleted_at`, `totalVente`),
  KEY `ventes_validation_liste_index` (`statut`, `deleted_at`, `dateValidation`, `id`),
  KEY `ventes_ticket_index` (`numTicket`),
  KEY `ventes_credit_index` (`modePaiement`, `statut`, `deleted_at`, `montant_paye`, `totalVente`),
  KEY `ventes_table_id_index` (`table_id`),
  CONSTRAINT `ventes_table_id_foreign` FOREIGN KEY (`table_id`) REFERENCES `table_restaurants` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `ventes`.`verrouille_par` `users`
-- nomme `ventes`.`session_id` `sessionventes`
-- nomme `ventes`.`serveur_id` `users`
-- nomme `ventes`.`devise_paiement_id` `devises`
-- nomme `ventes`.`session_remboursement_id` `sessionventes`
-- The sold lines of validated sales.
CREATE TABLE `ventedetails` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numero` VARCHAR(30) NULL DEFAULT NULL,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `numvente` VARCHAR(30) NULL DEFAULT NULL,
  `vente_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `categorie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `journee_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantiteVendue` DECIMAL(15,3) NOT NULL DEFAULT 1,
  `prixUnitaire` DECIMAL(15,2) NULL DEFAULT NULL,
  `prixVenteHT` DECIMAL(15,4) NULL DEFAULT NULL,
  `valeurTVA` DECIMAL(15,4) NULL DEFAULT NULL,
  `totalGeneral` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NULL DEFAULT NULL,
  `dateValidation` DATETIME NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `magasin_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `dateCreation` DATETIME NULL DEFAULT NULL,
  `montant_complements` DECIMAL(15,2) NULL DEFAULT NULL,
  `type_produit` VARCHAR(20) NULL DEFAULT NULL,
  `prixVenteTTC` DECIMAL(15,4) NULL DEFAULT NULL,
  `marge` DECIMAL(15,4) NULL DEFAULT NULL,
  `tauxMarge` DECIMAL(15,4) NULL DEFAULT NULL,
  `cmup` DECIMAL(15,4) NULL DEFAULT NULL,
  `remise` DECIMAL(15,2) NULL DEFAULT NULL,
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
  `stock_restitue` TINYINT(1) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `ventedetails_magasin_numero_unique` (`code_magasin`, `numero`),
  KEY `ventedetails_vente_id_index` (`vente_id`),
  KEY `ventedetails_session_id_index` (`session_id`),
  KEY `ventedetails_vente_produit_montants_index` (`vente_id`, `produit_id`, `quantiteVendue`, `totalGeneral`, `marge`, `tauxMarge`),
  KEY `ventedetails_produit_vente_index` (`produit_id`, `vente_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `ventedetails`.`session_id` `sessionventes`
-- nomme `ventedetails`.`regle_prix_appliquee_id` `regles_prix`
-- nomme `ventedetails`.`surcharge_contexte_appliquee_id` `surcharges_contexte_vente`
-- A customer price category is a number with no table of its own.
-- nomme `ventedetails`.`categorie_tarifaire_client_id` rien
-- Cash a seller hands over to a safe or a counter; one of guichet_id and
-- coffre_fort_id is set. vendeur and createur are user ids.
CREATE TABLE `versements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code_societe` VARCHAR(50) NULL DEFAULT NULL,
  `code_magasin` VARCHAR(50) NULL DEFAULT NULL,
  `numero` VARCHAR(30) NULL DEFAULT NULL,
  `dateVersement` DATETIME NULL DEFAULT NULL,
  `vendeur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `createur` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montant` BIGINT NOT NULL DEFAULT 0,
  `guichet_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `coffre_fort_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `versements_magasin_numero_unique` (`code_magasin`, `numero`),
  KEY `versements_session_id_index` (`session_id`),
  KEY `versements_dateversement_index` (`dateVersement`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `versements`.`vendeur` `users`
-- nomme `versements`.`createur` `users`
-- nomme `versements`.`session_id` `sessionventes`
-- A request to correct a closed session's declared cash; en_attente is 1 only
-- while 'demandee', so a session holds at most one pending request.
CREATE TABLE `regularisations_cloture` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `uuid` CHAR(36) NOT NULL,
  `session_id` BIGINT UNSIGNED NOT NULL,
  `montant_avant` DECIMAL(15,2) NULL DEFAULT NULL,
  `montant_corrige` DECIMAL(15,2) NULL DEFAULT NULL,
  `difference` DECIMAL(15,2) NULL DEFAULT NULL,
  `ecart_avant` DECIMAL(15,2) NULL DEFAULT NULL,
  `ecart_apres` DECIMAL(15,2) NULL DEFAULT NULL,
  `motif` VARCHAR(1000) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'demandee',
  `en_attente` TINYINT NULL DEFAULT 1,
  `demande_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `demande_le` DATETIME NULL DEFAULT NULL,
  `decide_par` BIGINT UNSIGNED NULL DEFAULT NULL,
  `decide_le` DATETIME NULL DEFAULT NULL,
  `motif_decision` VARCHAR(1000) NULL DEFAULT NULL,
  `origine` VARCHAR(20) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `regularisations_cloture_uuid_unique` (`uuid`),
  UNIQUE KEY `regularisations_cloture_session_en_attente_unique` (`session_id`, `en_attente`),
  KEY `regularisations_cloture_session_statut_index` (`session_id`, `statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `regularisations_cloture`.`demande_par` `users`
-- nomme `regularisations_cloture`.`decide_par` `users`
-- nomme `regularisations_cloture`.`session_id` `sessionventes`
-- Append-only history of the corrections of a session.
CREATE TABLE `regularisations_historique` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `uuid` CHAR(36) NOT NULL,
  `session_id` BIGINT UNSIGNED NOT NULL,
  `regularisation_uuid` CHAR(36) NULL DEFAULT NULL,
  `action` VARCHAR(30) NOT NULL,
  `montant_avant` DECIMAL(15,2) NULL DEFAULT NULL,
  `montant_apres` DECIMAL(15,2) NULL DEFAULT NULL,
  `ecart_avant` DECIMAL(15,2) NULL DEFAULT NULL,
  `ecart_apres` DECIMAL(15,2) NULL DEFAULT NULL,
  `motif` VARCHAR(1000) NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `auteur` VARCHAR(255) NULL DEFAULT NULL,
  `origine` VARCHAR(20) NULL DEFAULT NULL,
  `appareil` VARCHAR(30) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `regularisations_historique_session_id_index` (`session_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `regularisations_historique`.`session_id` `sessionventes`
-- Cart lines of the till's open or held sales ('encours' / 'attente', as their sale).
CREATE TABLE `ventedetailtemps` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vente_id` BIGINT UNSIGNED NOT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `numvente` VARCHAR(30) NULL DEFAULT NULL,
  `produit_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `categorie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `quantiteVendue` DECIMAL(15,3) NOT NULL DEFAULT 1,
  `prixUnitaire` DECIMAL(15,4) NULL DEFAULT NULL,
  `prixVenteHT` DECIMAL(15,4) NULL DEFAULT NULL,
  `valeurTVA` DECIMAL(15,4) NULL DEFAULT NULL,
  `totalGeneral` DECIMAL(15,4) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'encours',
  `session_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `journee_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `magasin_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `type_produit` VARCHAR(20) NULL DEFAULT NULL,
  `prixVenteTTC` DECIMAL(15,4) NULL DEFAULT NULL,
  `marge` DECIMAL(15,4) NULL DEFAULT NULL,
  `tauxMarge` DECIMAL(15,4) NULL DEFAULT NULL,
  `cmup` DECIMAL(15,4) NULL DEFAULT NULL,
  `remise` DECIMAL(15,2) NULL DEFAULT NULL,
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
  `dateCreation` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `ventedetailtemps_vente_statut_index` (`vente_id`, `statut`),
  KEY `ventedetailtemps_user_produit_index` (`user_id`, `produit_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `ventedetailtemps`.`session_id` `sessionventes`
-- nomme `ventedetailtemps`.`regle_prix_appliquee_id` `regles_prix`
-- nomme `ventedetailtemps`.`surcharge_contexte_appliquee_id` `surcharges_contexte_vente`
-- A customer price category is a number with no table of its own.
-- nomme `ventedetailtemps`.`categorie_tarifaire_client_id` rien
-- Complements chosen for a cart line, label and price frozen when chosen.
CREATE TABLE `ventedetailtemp_complements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `ventedetailtemp_id` BIGINT UNSIGNED NOT NULL,
  `complement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `libelle_fige` VARCHAR(255) NULL DEFAULT NULL,
  `prix_fige` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `quantite` DECIMAL(15,3) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `ventedetailtemp_complements_ligne_index` (`ventedetailtemp_id`),
  CONSTRAINT `ventedetailtemp_complements_ligne_foreign` FOREIGN KEY (`ventedetailtemp_id`) REFERENCES `ventedetailtemps` (`id`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Complements of the sold lines; stock_traite once their linked stock moved.
CREATE TABLE `vente_detail_complements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vente_detail_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `complement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `libelle_fige` VARCHAR(255) NULL DEFAULT NULL,
  `prix_fige` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `quantite` DECIMAL(15,3) NOT NULL DEFAULT 1,
  `stock_traite` TINYINT(1) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `vente_detail_complements_ligne_index` (`vente_detail_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `vente_detail_complements`.`vente_detail_id` `ventedetails`
-- Promotions the engine applied to a sale at its last run.
CREATE TABLE `promotion_applications` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `promotion_id` BIGINT UNSIGNED NOT NULL,
  `vente_id` BIGINT UNSIGNED NOT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montant_reduction` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `code_promo_utilise` VARCHAR(50) NULL DEFAULT NULL,
  `details` TEXT NULL DEFAULT NULL,
  `applied_at` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `promotion_applications_vente_index` (`vente_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- One row per e-invoice certification attempt of a sale, never updated.
CREATE TABLE `fne_certifications` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `certification_origine_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `invoice_type` VARCHAR(20) NOT NULL DEFAULT 'sale',
  `environnement` VARCHAR(20) NULL DEFAULT NULL,
  `fne_invoice_id` VARCHAR(255) NULL DEFAULT NULL,
  `reference` TEXT NULL DEFAULT NULL,
  `token` TEXT NULL DEFAULT NULL,
  `warning` TINYINT(1) NOT NULL DEFAULT 0,
  `balance_sticker` BIGINT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL,
  `code_erreur` TEXT NULL DEFAULT NULL,
  `message_erreur` TEXT NULL DEFAULT NULL,
  `requete_json` LONGTEXT NULL DEFAULT NULL,
  `reponse_json` LONGTEXT NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  `vente_certifiee` BIGINT UNSIGNED NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `fne_certifications_vente_statut_index` (`vente_id`, `statut`, `invoice_type`),
  UNIQUE KEY `fne_certifications_vente_certifiee_unique` (`vente_certifiee`, `invoice_type`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `fne_certifications`.`certification_origine_id` `fne_certifications`
-- A certification request being sent: one per sale on every node, noted and committed before the call,
-- removed with its stored outcome; one older than the call's time-outs was abandoned.
CREATE TABLE `fne_demandes_en_cours` (
  `vente_id` BIGINT UNSIGNED NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`vente_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Carts put aside under a numeric code; a code is unique among a store's pending pre-orders.
CREATE TABLE `precommandes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(10) NOT NULL,
  `magasin_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `journee_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `type_caisse` VARCHAR(20) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `user_id_creation` BIGINT UNSIGNED NULL DEFAULT NULL,
  `donnees_articles` LONGTEXT NULL DEFAULT NULL,
  `montant_total` BIGINT NOT NULL DEFAULT 0,
  `expire_a` DATETIME NULL DEFAULT NULL,
  `user_id_recuperation` BIGINT UNSIGNED NULL DEFAULT NULL,
  `recuperee_a` DATETIME NULL DEFAULT NULL,
  `vente_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `code_en_attente` VARCHAR(10) AS (IF(`statut` = 'en_attente', `code`, NULL)) PERSISTENT,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `precommandes_magasin_code_en_attente_unique` (`magasin_id`, `code_en_attente`),
  KEY `precommandes_statut_expire_index` (`statut`, `expire_a`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `precommandes`.`user_id_creation` `users`
-- nomme `precommandes`.`user_id_recuperation` `users`
-- Stock of basket products, one row per basket barcode; the till decrements it on a sale.
CREATE TABLE `paniers` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codebarre` VARCHAR(100) NOT NULL,
  `quantite_stock` DECIMAL(15,3) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `paniers_codebarre_unique` (`codebarre`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- What the sales triggers below keep for the dashboards. Each server writes only
-- rows of its own `noeud` (CRC32 of its host name and port), signed deltas that
-- readers sum over the nodes: two nodes of a cluster never write the same row
-- of the first four tables.
-- Valid, undeleted sales by day of validation (`tva`: their VAT, a null one as 0);
-- `tranche` (the sale id modulo 16) spreads one day so tills do not queue on one row.
CREATE TABLE `ventes_totaux_jours_noeuds` (
  `jour` DATE NOT NULL,
  `noeud` INT UNSIGNED NOT NULL,
  `tranche` TINYINT UNSIGNED NOT NULL,
  `montant` DECIMAL(17,2) NOT NULL DEFAULT 0,
  `tva` DECIMAL(17,2) NOT NULL DEFAULT 0,
  `nombre` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour`, `noeud`, `tranche`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The same sales by day, seller and payment mode, for the reports: `vendeur` 0
-- for a sale without one, `sans_mode` 1 (and `mode` '') for one without a mode.
CREATE TABLE `ventes_totaux_vendeurs_noeuds` (
  `jour` DATE NOT NULL,
  `noeud` INT UNSIGNED NOT NULL,
  `vendeur` BIGINT UNSIGNED NOT NULL,
  `mode` VARCHAR(30) NOT NULL,
  `sans_mode` TINYINT(1) NOT NULL,
  `montant` DECIMAL(17,2) NOT NULL DEFAULT 0,
  `nombre` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour`, `noeud`, `vendeur`, `mode`, `sans_mode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The lines of those sales by day and product (0: the lines without one): their
-- amount, the sum and count of their non-null margins and margin rates, and
-- `ventes`, the sales with at least one of those lines. A day counts for a product
-- while the sum of its `lignes` is above zero; a node's row with every figure back
-- at zero is deleted.
CREATE TABLE `ventes_produits_jours_noeuds` (
  `jour` DATE NOT NULL,
  `noeud` INT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `quantite` DECIMAL(18,3) NOT NULL DEFAULT 0,
  `lignes` INT NOT NULL DEFAULT 0,
  `montant` DECIMAL(19,2) NOT NULL DEFAULT 0,
  `marge` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `taux` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `lignes_taux` INT NOT NULL DEFAULT 0,
  `ventes` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour`, `noeud`, `produit_id`),
  KEY `ventes_produits_jours_noeuds_produit_index` (`produit_id`, `jour`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Each write to the product-day rows of a day adds 1 to a counter of that day
-- (in the slices of the day totals, the rebuild's in slice 0) in its transaction;
-- the deletion of a row back at zero goes with the write that brought it there.
-- Counters only grow and are never deleted, so sums cached from days whose
-- counters did not change are exact.
CREATE TABLE `ventes_produits_versions` (
  `jour` DATE NOT NULL,
  `noeud` INT UNSIGNED NOT NULL,
  `tranche` TINYINT UNSIGNED NOT NULL,
  `ecritures` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour`, `noeud`, `tranche`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The per-product totals of every product-day row before `jour_limite` (a Monday no later than the day they were
-- built on), kept by the reports. A write into a day before today adds its difference to the totals after that day,
-- and its writes to their state, in its transaction; a product back at no line keeps a row at zero.
CREATE TABLE `ventes_produits_cumuls` (
  `jour_limite` DATE NOT NULL,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `quantite` DECIMAL(18,3) NOT NULL DEFAULT 0,
  `lignes` INT NOT NULL DEFAULT 0,
  `montant` DECIMAL(19,2) NOT NULL DEFAULT 0,
  `marge` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `taux` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `lignes_taux` INT NOT NULL DEFAULT 0,
  `ventes` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour_limite`, `produit_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The version (sum of the counters of the days before `jour_limite`) those totals were built at;
-- `copies`: how many other totals were built from them (the row their removal also writes).
CREATE TABLE `ventes_produits_cumuls_etat` (
  `jour_limite` DATE NOT NULL,
  `ecritures` BIGINT UNSIGNED NOT NULL,
  `construit_le` DATETIME NOT NULL,
  `copies` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour_limite`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The per-product totals of the product-day rows from `jour_debut` to the day before `jour_limite` (Mondays no
-- later than the day they were built on), kept by the reports and moved by later writes as the totals above are.
CREATE TABLE `ventes_produits_fenetres` (
  `jour_debut` DATE NOT NULL,
  `jour_limite` DATE NOT NULL,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `quantite` DECIMAL(18,3) NOT NULL DEFAULT 0,
  `lignes` INT NOT NULL DEFAULT 0,
  `montant` DECIMAL(19,2) NOT NULL DEFAULT 0,
  `marge` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `taux` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `lignes_taux` INT NOT NULL DEFAULT 0,
  `ventes` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour_debut`, `jour_limite`, `produit_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The version (sum of the counters of the days they count) those totals were built at.
CREATE TABLE `ventes_produits_fenetres_etat` (
  `jour_debut` DATE NOT NULL,
  `jour_limite` DATE NOT NULL,
  `ecritures` BIGINT UNSIGNED NOT NULL,
  `construit_le` DATETIME NOT NULL,
  PRIMARY KEY (`jour_debut`, `jour_limite`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The margin of every line of those sales (with a product or not) by day, in
-- the slices of the day totals, for the reports.
CREATE TABLE `ventes_marges_jours_noeuds` (
  `jour` DATE NOT NULL,
  `noeud` INT UNSIGNED NOT NULL,
  `tranche` TINYINT UNSIGNED NOT NULL,
  `marge` DECIMAL(19,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour`, `noeud`, `tranche`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The day of each product's last counted sale line is the greatest `jour` of its
-- rows, NULL for a product never sold; a row from its creation. A sale raises the
-- row of its node; a line removed sets every row of the product to the day
-- recomputed from the summed product days. `ecritures` changes at each write, so
-- that a write on another node always meets that recompute.
CREATE TABLE `produits_dernieres_ventes_noeuds` (
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `noeud` INT UNSIGNED NOT NULL,
  `jour` DATE NULL DEFAULT NULL,
  `ecritures` TINYINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`produit_id`, `noeud`),
  KEY `produits_dernieres_ventes_noeuds_jour_index` (`jour`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Where no trigger keeps the tables above (a Galera cluster), the
-- services do: what a sale adds to the day totals, as last written, and what
-- it added before that write (read in the same transaction)...
CREATE TABLE `ventes_totaux_parts` (
  `vente_id` BIGINT UNSIGNED NOT NULL,
  `compte` TINYINT(1) NOT NULL DEFAULT 0,
  `jour` DATE NULL DEFAULT NULL,
  `montant` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `compte_avant` TINYINT(1) NOT NULL DEFAULT 0,
  `jour_avant` DATE NULL DEFAULT NULL,
  `montant_avant` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `tva` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `tva_avant` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `vendeur` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `vendeur_avant` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `mode` VARCHAR(30) NULL DEFAULT NULL,
  `mode_avant` VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (`vente_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- ...the same for its lines, by product (0: the lines without one), with the figures of the product-day rows, while it counts...
CREATE TABLE `ventes_produits_parts` (
  `vente_id` BIGINT UNSIGNED NOT NULL,
  `produit_id` BIGINT UNSIGNED NOT NULL,
  `quantite` DECIMAL(18,3) NOT NULL DEFAULT 0,
  `lignes` INT NOT NULL DEFAULT 0,
  `marge` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `montant` DECIMAL(19,2) NOT NULL DEFAULT 0,
  `taux` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `lignes_taux` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`vente_id`, `produit_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- ...and, once what the triggers keep and these were rebuilt from the sales
-- for that, one row: what the triggers keep is then read without them. A
-- product created after `produit_max` has a last-sale row once sold only.
CREATE TABLE `ventes_totaux_etat` (
  `id` TINYINT UNSIGNED NOT NULL,
  `reconstruit_le` DATETIME NULL DEFAULT NULL,
  `produit_max` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- A sale counts while it is valid, not deleted and dated; its lines count with it.
-- The triggers write only the tables above them; the reports' two only for a write into a past day.
CREATE TRIGGER `ventes_cumuls_ajout` AFTER INSERT ON `ventes` FOR EACH ROW
BEGIN
  IF NEW.statut = 'valide' AND NEW.deleted_at IS NULL AND NEW.dateValidation IS NOT NULL THEN
    INSERT INTO ventes_totaux_jours_noeuds (jour, noeud, tranche, montant, tva, nombre)
      VALUES (DATE(NEW.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), NEW.id % 16, NEW.totalVente, COALESCE(NEW.tva, 0), 1)
      ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), tva = tva + VALUES(tva), nombre = nombre + VALUES(nombre);
    INSERT INTO ventes_totaux_vendeurs_noeuds (jour, noeud, vendeur, mode, sans_mode, montant, nombre) VALUES (DATE(NEW.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(NEW.user_id, 0), COALESCE(NEW.modePaiement, ''), NEW.modePaiement IS NULL, NEW.totalVente, 1)
      ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), nombre = nombre + VALUES(nombre);
  END IF;
END;
CREATE TRIGGER `ventes_cumuls_modification` AFTER UPDATE ON `ventes` FOR EACH ROW
BEGIN
  DECLARE comptee_avant BOOLEAN DEFAULT OLD.statut = 'valide' AND OLD.deleted_at IS NULL AND OLD.dateValidation IS NOT NULL;
  DECLARE comptee_apres BOOLEAN DEFAULT NEW.statut = 'valide' AND NEW.deleted_at IS NULL AND NEW.dateValidation IS NOT NULL;
  DECLARE meme_jour BOOLEAN DEFAULT comptee_avant AND comptee_apres AND OLD.id = NEW.id AND DATE(OLD.dateValidation) = DATE(NEW.dateValidation);
  IF NOT (meme_jour AND OLD.totalVente = NEW.totalVente AND COALESCE(OLD.tva, 0) = COALESCE(NEW.tva, 0)) THEN
    IF comptee_avant THEN
      INSERT INTO ventes_totaux_jours_noeuds (jour, noeud, tranche, montant, tva, nombre) VALUES (DATE(OLD.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), OLD.id % 16, -OLD.totalVente, -COALESCE(OLD.tva, 0), -1)
        ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), tva = tva + VALUES(tva), nombre = nombre + VALUES(nombre);
    END IF;
    IF comptee_apres THEN
      INSERT INTO ventes_totaux_jours_noeuds (jour, noeud, tranche, montant, tva, nombre) VALUES (DATE(NEW.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), NEW.id % 16, NEW.totalVente, COALESCE(NEW.tva, 0), 1)
        ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), tva = tva + VALUES(tva), nombre = nombre + VALUES(nombre);
    END IF;
  END IF;
  IF NOT (meme_jour AND OLD.totalVente = NEW.totalVente AND OLD.user_id <=> NEW.user_id AND OLD.modePaiement <=> NEW.modePaiement) THEN
    IF comptee_avant THEN
      INSERT INTO ventes_totaux_vendeurs_noeuds (jour, noeud, vendeur, mode, sans_mode, montant, nombre) VALUES (DATE(OLD.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(OLD.user_id, 0), COALESCE(OLD.modePaiement, ''), OLD.modePaiement IS NULL, -OLD.totalVente, -1)
        ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), nombre = nombre + VALUES(nombre);
    END IF;
    IF comptee_apres THEN
      INSERT INTO ventes_totaux_vendeurs_noeuds (jour, noeud, vendeur, mode, sans_mode, montant, nombre) VALUES (DATE(NEW.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(NEW.user_id, 0), COALESCE(NEW.modePaiement, ''), NEW.modePaiement IS NULL, NEW.totalVente, 1)
        ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), nombre = nombre + VALUES(nombre);
    END IF;
  END IF;
  IF comptee_avant AND NOT meme_jour THEN
    INSERT INTO ventes_marges_jours_noeuds (jour, noeud, tranche, marge)
      SELECT DATE(OLD.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), OLD.id % 16, -SUM(d.marge) FROM ventedetails d WHERE d.vente_id = OLD.id AND d.marge IS NOT NULL HAVING COUNT(*) > 0
      ON DUPLICATE KEY UPDATE marge = marge + VALUES(marge);
    INSERT INTO ventes_produits_jours_noeuds (jour, noeud, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
      SELECT DATE(OLD.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(d.produit_id, 0), -SUM(d.quantiteVendue), -COUNT(*), -SUM(d.totalGeneral),
        -COALESCE(SUM(d.marge), 0), -COALESCE(SUM(d.tauxMarge), 0), -COUNT(d.tauxMarge), -1 FROM ventedetails d
      WHERE d.vente_id = OLD.id GROUP BY COALESCE(d.produit_id, 0)
      ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
        marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    INSERT INTO ventes_produits_versions (jour, noeud, tranche, ecritures)
      SELECT DATE(OLD.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), OLD.id % 16, 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.id)
      ON DUPLICATE KEY UPDATE ecritures = ecritures + 1;
    IF DATE(OLD.dateValidation) < CURDATE() THEN
      UPDATE ventes_produits_cumuls_etat SET ecritures = ecritures + 1
        WHERE jour_limite > DATE(OLD.dateValidation) AND EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.id);
      INSERT INTO ventes_produits_cumuls (jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_limite, COALESCE(d.produit_id, 0), -SUM(d.quantiteVendue), -COUNT(*), -SUM(d.totalGeneral), -COALESCE(SUM(d.marge), 0), -COALESCE(SUM(d.tauxMarge), 0), -COUNT(d.tauxMarge), -1
          FROM ventes_produits_cumuls_etat e JOIN ventedetails d ON d.vente_id = OLD.id
          WHERE e.jour_limite > DATE(OLD.dateValidation) GROUP BY e.jour_limite, COALESCE(d.produit_id, 0)
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
      UPDATE ventes_produits_fenetres_etat SET ecritures = ecritures + 1
        WHERE jour_debut <= DATE(OLD.dateValidation) AND jour_limite > DATE(OLD.dateValidation) AND EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.id);
      INSERT INTO ventes_produits_fenetres (jour_debut, jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_debut, e.jour_limite, COALESCE(d.produit_id, 0), -SUM(d.quantiteVendue), -COUNT(*), -SUM(d.totalGeneral), -COALESCE(SUM(d.marge), 0), -COALESCE(SUM(d.tauxMarge), 0), -COUNT(d.tauxMarge), -1
          FROM ventes_produits_fenetres_etat e JOIN ventedetails d ON d.vente_id = OLD.id
          WHERE e.jour_debut <= DATE(OLD.dateValidation) AND e.jour_limite > DATE(OLD.dateValidation) GROUP BY e.jour_debut, e.jour_limite, COALESCE(d.produit_id, 0)
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    END IF;
    DELETE b FROM ventes_produits_jours_noeuds b JOIN ventedetails d ON COALESCE(d.produit_id, 0) = b.produit_id
      WHERE d.vente_id = OLD.id AND b.jour = DATE(OLD.dateValidation) AND b.noeud = CRC32(CONCAT(@@hostname, ':', @@port))
        AND b.lignes = 0 AND b.quantite = 0 AND b.montant = 0 AND b.marge = 0 AND b.taux = 0 AND b.lignes_taux = 0 AND b.ventes = 0;
    UPDATE produits_dernieres_ventes_noeuds x JOIN (SELECT DISTINCT d.produit_id FROM ventedetails d WHERE d.vente_id = OLD.id) l ON l.produit_id = x.produit_id
      SET x.jour = (SELECT MAX(b.jour) FROM ventes_produits_jours_noeuds b WHERE b.produit_id = x.produit_id
        AND (SELECT SUM(c.lignes) FROM ventes_produits_jours_noeuds c WHERE c.produit_id = b.produit_id AND c.jour = b.jour) > 0),
        x.ecritures = (x.ecritures + 1) % 256;
  END IF;
  IF comptee_apres AND NOT meme_jour THEN
    INSERT INTO ventes_marges_jours_noeuds (jour, noeud, tranche, marge)
      SELECT DATE(NEW.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), NEW.id % 16, SUM(d.marge) FROM ventedetails d WHERE d.vente_id = NEW.id AND d.marge IS NOT NULL HAVING COUNT(*) > 0
      ON DUPLICATE KEY UPDATE marge = marge + VALUES(marge);
    INSERT INTO ventes_produits_jours_noeuds (jour, noeud, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
      SELECT DATE(NEW.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(d.produit_id, 0), SUM(d.quantiteVendue), COUNT(*), SUM(d.totalGeneral),
        COALESCE(SUM(d.marge), 0), COALESCE(SUM(d.tauxMarge), 0), COUNT(d.tauxMarge), 1 FROM ventedetails d
      WHERE d.vente_id = NEW.id GROUP BY COALESCE(d.produit_id, 0)
      ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
        marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    INSERT INTO ventes_produits_versions (jour, noeud, tranche, ecritures)
      SELECT DATE(NEW.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), NEW.id % 16, 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = NEW.id)
      ON DUPLICATE KEY UPDATE ecritures = ecritures + 1;
    IF DATE(NEW.dateValidation) < CURDATE() THEN
      UPDATE ventes_produits_cumuls_etat SET ecritures = ecritures + 1
        WHERE jour_limite > DATE(NEW.dateValidation) AND EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = NEW.id);
      INSERT INTO ventes_produits_cumuls (jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_limite, COALESCE(d.produit_id, 0), SUM(d.quantiteVendue), COUNT(*), SUM(d.totalGeneral), COALESCE(SUM(d.marge), 0), COALESCE(SUM(d.tauxMarge), 0), COUNT(d.tauxMarge), 1
          FROM ventes_produits_cumuls_etat e JOIN ventedetails d ON d.vente_id = NEW.id
          WHERE e.jour_limite > DATE(NEW.dateValidation) GROUP BY e.jour_limite, COALESCE(d.produit_id, 0)
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
      UPDATE ventes_produits_fenetres_etat SET ecritures = ecritures + 1
        WHERE jour_debut <= DATE(NEW.dateValidation) AND jour_limite > DATE(NEW.dateValidation) AND EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = NEW.id);
      INSERT INTO ventes_produits_fenetres (jour_debut, jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_debut, e.jour_limite, COALESCE(d.produit_id, 0), SUM(d.quantiteVendue), COUNT(*), SUM(d.totalGeneral), COALESCE(SUM(d.marge), 0), COALESCE(SUM(d.tauxMarge), 0), COUNT(d.tauxMarge), 1
          FROM ventes_produits_fenetres_etat e JOIN ventedetails d ON d.vente_id = NEW.id
          WHERE e.jour_debut <= DATE(NEW.dateValidation) AND e.jour_limite > DATE(NEW.dateValidation) GROUP BY e.jour_debut, e.jour_limite, COALESCE(d.produit_id, 0)
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    END IF;
    INSERT INTO produits_dernieres_ventes_noeuds (produit_id, noeud, jour)
      SELECT d.produit_id, CRC32(CONCAT(@@hostname, ':', @@port)), DATE(NEW.dateValidation) FROM ventedetails d WHERE d.vente_id = NEW.id AND d.produit_id IS NOT NULL GROUP BY d.produit_id
      ON DUPLICATE KEY UPDATE jour = GREATEST(COALESCE(jour, VALUES(jour)), VALUES(jour)), ecritures = (ecritures + 1) % 256;
  END IF;
END;
-- Before the row goes, while its lines (which a cascade would remove unseen) are still there.
CREATE TRIGGER `ventes_cumuls_suppression` BEFORE DELETE ON `ventes` FOR EACH ROW
BEGIN
  IF OLD.statut = 'valide' AND OLD.deleted_at IS NULL AND OLD.dateValidation IS NOT NULL THEN
    INSERT INTO ventes_marges_jours_noeuds (jour, noeud, tranche, marge)
      SELECT DATE(OLD.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), OLD.id % 16, -SUM(d.marge) FROM ventedetails d WHERE d.vente_id = OLD.id AND d.marge IS NOT NULL HAVING COUNT(*) > 0
      ON DUPLICATE KEY UPDATE marge = marge + VALUES(marge);
    INSERT INTO ventes_totaux_jours_noeuds (jour, noeud, tranche, montant, tva, nombre) VALUES (DATE(OLD.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), OLD.id % 16, -OLD.totalVente, -COALESCE(OLD.tva, 0), -1)
      ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), tva = tva + VALUES(tva), nombre = nombre + VALUES(nombre);
    INSERT INTO ventes_totaux_vendeurs_noeuds (jour, noeud, vendeur, mode, sans_mode, montant, nombre) VALUES (DATE(OLD.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(OLD.user_id, 0), COALESCE(OLD.modePaiement, ''), OLD.modePaiement IS NULL, -OLD.totalVente, -1)
      ON DUPLICATE KEY UPDATE montant = montant + VALUES(montant), nombre = nombre + VALUES(nombre);
    INSERT INTO ventes_produits_jours_noeuds (jour, noeud, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
      SELECT DATE(OLD.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(d.produit_id, 0), -SUM(d.quantiteVendue), -COUNT(*), -SUM(d.totalGeneral),
        -COALESCE(SUM(d.marge), 0), -COALESCE(SUM(d.tauxMarge), 0), -COUNT(d.tauxMarge), -1 FROM ventedetails d
      WHERE d.vente_id = OLD.id GROUP BY COALESCE(d.produit_id, 0)
      ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
        marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    INSERT INTO ventes_produits_versions (jour, noeud, tranche, ecritures)
      SELECT DATE(OLD.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), OLD.id % 16, 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.id)
      ON DUPLICATE KEY UPDATE ecritures = ecritures + 1;
    IF DATE(OLD.dateValidation) < CURDATE() THEN
      UPDATE ventes_produits_cumuls_etat SET ecritures = ecritures + 1
        WHERE jour_limite > DATE(OLD.dateValidation) AND EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.id);
      INSERT INTO ventes_produits_cumuls (jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_limite, COALESCE(d.produit_id, 0), -SUM(d.quantiteVendue), -COUNT(*), -SUM(d.totalGeneral), -COALESCE(SUM(d.marge), 0), -COALESCE(SUM(d.tauxMarge), 0), -COUNT(d.tauxMarge), -1
          FROM ventes_produits_cumuls_etat e JOIN ventedetails d ON d.vente_id = OLD.id
          WHERE e.jour_limite > DATE(OLD.dateValidation) GROUP BY e.jour_limite, COALESCE(d.produit_id, 0)
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
      UPDATE ventes_produits_fenetres_etat SET ecritures = ecritures + 1
        WHERE jour_debut <= DATE(OLD.dateValidation) AND jour_limite > DATE(OLD.dateValidation) AND EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.id);
      INSERT INTO ventes_produits_fenetres (jour_debut, jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_debut, e.jour_limite, COALESCE(d.produit_id, 0), -SUM(d.quantiteVendue), -COUNT(*), -SUM(d.totalGeneral), -COALESCE(SUM(d.marge), 0), -COALESCE(SUM(d.tauxMarge), 0), -COUNT(d.tauxMarge), -1
          FROM ventes_produits_fenetres_etat e JOIN ventedetails d ON d.vente_id = OLD.id
          WHERE e.jour_debut <= DATE(OLD.dateValidation) AND e.jour_limite > DATE(OLD.dateValidation) GROUP BY e.jour_debut, e.jour_limite, COALESCE(d.produit_id, 0)
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    END IF;
    DELETE b FROM ventes_produits_jours_noeuds b JOIN ventedetails d ON COALESCE(d.produit_id, 0) = b.produit_id
      WHERE d.vente_id = OLD.id AND b.jour = DATE(OLD.dateValidation) AND b.noeud = CRC32(CONCAT(@@hostname, ':', @@port))
        AND b.lignes = 0 AND b.quantite = 0 AND b.montant = 0 AND b.marge = 0 AND b.taux = 0 AND b.lignes_taux = 0 AND b.ventes = 0;
    UPDATE produits_dernieres_ventes_noeuds x JOIN (SELECT DISTINCT d.produit_id FROM ventedetails d WHERE d.vente_id = OLD.id) l ON l.produit_id = x.produit_id
      SET x.jour = (SELECT MAX(b.jour) FROM ventes_produits_jours_noeuds b WHERE b.produit_id = x.produit_id
        AND (SELECT SUM(c.lignes) FROM ventes_produits_jours_noeuds c WHERE c.produit_id = b.produit_id AND c.jour = b.jour) > 0),
        x.ecritures = (x.ecritures + 1) % 256;
  END IF;
END;
CREATE TRIGGER `ventedetails_cumuls_ajout` AFTER INSERT ON `ventedetails` FOR EACH ROW
BEGIN
  DECLARE jour_vente DATE DEFAULT NULL;
  SET jour_vente = (SELECT DATE(v.dateValidation) FROM ventes v WHERE v.id = NEW.vente_id AND v.statut = 'valide' AND v.deleted_at IS NULL);
  IF jour_vente IS NOT NULL AND NEW.marge IS NOT NULL THEN
    INSERT INTO ventes_marges_jours_noeuds (jour, noeud, tranche, marge) VALUES (jour_vente, CRC32(CONCAT(@@hostname, ':', @@port)), NEW.vente_id % 16, NEW.marge)
      ON DUPLICATE KEY UPDATE marge = marge + VALUES(marge);
  END IF;
  IF jour_vente IS NOT NULL THEN
    INSERT INTO ventes_produits_jours_noeuds (jour, noeud, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes) VALUES (jour_vente, CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(NEW.produit_id, 0),
      NEW.quantiteVendue, 1, NEW.totalGeneral, COALESCE(NEW.marge, 0), COALESCE(NEW.tauxMarge, 0), (NEW.tauxMarge IS NOT NULL),
      IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = NEW.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(NEW.produit_id, 0) AND d.id <> NEW.id), 0, 1))
      ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
        marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    INSERT INTO ventes_produits_versions (jour, noeud, tranche, ecritures) VALUES (jour_vente, CRC32(CONCAT(@@hostname, ':', @@port)), NEW.vente_id % 16, 1)
      ON DUPLICATE KEY UPDATE ecritures = ecritures + 1;
    IF jour_vente < CURDATE() THEN
      UPDATE ventes_produits_cumuls_etat SET ecritures = ecritures + 1 WHERE jour_limite > jour_vente;
      INSERT INTO ventes_produits_cumuls (jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_limite, COALESCE(NEW.produit_id, 0), NEW.quantiteVendue, 1, NEW.totalGeneral, COALESCE(NEW.marge, 0), COALESCE(NEW.tauxMarge, 0), (NEW.tauxMarge IS NOT NULL), IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = NEW.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(NEW.produit_id, 0) AND d.id <> NEW.id), 0, 1)
          FROM ventes_produits_cumuls_etat e WHERE e.jour_limite > jour_vente
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
      UPDATE ventes_produits_fenetres_etat SET ecritures = ecritures + 1 WHERE jour_debut <= jour_vente AND jour_limite > jour_vente;
      INSERT INTO ventes_produits_fenetres (jour_debut, jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_debut, e.jour_limite, COALESCE(NEW.produit_id, 0), NEW.quantiteVendue, 1, NEW.totalGeneral, COALESCE(NEW.marge, 0), COALESCE(NEW.tauxMarge, 0), (NEW.tauxMarge IS NOT NULL), IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = NEW.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(NEW.produit_id, 0) AND d.id <> NEW.id), 0, 1)
          FROM ventes_produits_fenetres_etat e WHERE e.jour_debut <= jour_vente AND e.jour_limite > jour_vente
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    END IF;
  END IF;
  IF jour_vente IS NOT NULL AND NEW.produit_id IS NOT NULL THEN
    INSERT INTO produits_dernieres_ventes_noeuds (produit_id, noeud, jour) VALUES (NEW.produit_id, CRC32(CONCAT(@@hostname, ':', @@port)), jour_vente)
      ON DUPLICATE KEY UPDATE jour = GREATEST(COALESCE(jour, VALUES(jour)), VALUES(jour)), ecritures = (ecritures + 1) % 256;
  END IF;
END;
-- A line leaves its product-day row and joins its new one. A row trigger sees the lines as they are after its own
-- row: the sale's other lines of the product tell whether the sale still has or already had one.
CREATE TRIGGER `ventedetails_cumuls_modification` AFTER UPDATE ON `ventedetails` FOR EACH ROW
BEGIN
  DECLARE jour_avant DATE DEFAULT NULL;
  DECLARE jour_apres DATE DEFAULT NULL;
  DECLARE marge_avant DATE DEFAULT NULL;
  DECLARE marge_apres DATE DEFAULT NULL;
  IF NOT (OLD.vente_id <=> NEW.vente_id AND OLD.marge <=> NEW.marge) THEN
    SET marge_avant = (SELECT DATE(v.dateValidation) FROM ventes v WHERE v.id = OLD.vente_id AND v.statut = 'valide' AND v.deleted_at IS NULL);
    SET marge_apres = (SELECT DATE(v.dateValidation) FROM ventes v WHERE v.id = NEW.vente_id AND v.statut = 'valide' AND v.deleted_at IS NULL);
  END IF;
  IF marge_avant IS NOT NULL AND OLD.marge IS NOT NULL THEN
    INSERT INTO ventes_marges_jours_noeuds (jour, noeud, tranche, marge) VALUES (marge_avant, CRC32(CONCAT(@@hostname, ':', @@port)), OLD.vente_id % 16, -OLD.marge)
      ON DUPLICATE KEY UPDATE marge = marge + VALUES(marge);
  END IF;
  IF marge_apres IS NOT NULL AND NEW.marge IS NOT NULL THEN
    INSERT INTO ventes_marges_jours_noeuds (jour, noeud, tranche, marge) VALUES (marge_apres, CRC32(CONCAT(@@hostname, ':', @@port)), NEW.vente_id % 16, NEW.marge)
      ON DUPLICATE KEY UPDATE marge = marge + VALUES(marge);
  END IF;
  IF NOT (OLD.produit_id <=> NEW.produit_id AND OLD.vente_id <=> NEW.vente_id AND OLD.quantiteVendue = NEW.quantiteVendue
      AND OLD.totalGeneral = NEW.totalGeneral AND OLD.marge <=> NEW.marge AND OLD.tauxMarge <=> NEW.tauxMarge) THEN
    SET jour_avant = (SELECT DATE(v.dateValidation) FROM ventes v WHERE v.id = OLD.vente_id AND v.statut = 'valide' AND v.deleted_at IS NULL);
    SET jour_apres = (SELECT DATE(v.dateValidation) FROM ventes v WHERE v.id = NEW.vente_id AND v.statut = 'valide' AND v.deleted_at IS NULL);
  END IF;
  IF jour_avant IS NOT NULL THEN
    INSERT INTO ventes_produits_jours_noeuds (jour, noeud, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes) VALUES (jour_avant, CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(OLD.produit_id, 0),
      -OLD.quantiteVendue, -1, -OLD.totalGeneral, -COALESCE(OLD.marge, 0), -COALESCE(OLD.tauxMarge, 0), -(OLD.tauxMarge IS NOT NULL),
      IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(OLD.produit_id, 0) AND d.id <> NEW.id), 0, -1))
      ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
        marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    INSERT INTO ventes_produits_versions (jour, noeud, tranche, ecritures) VALUES (jour_avant, CRC32(CONCAT(@@hostname, ':', @@port)), OLD.vente_id % 16, 1)
      ON DUPLICATE KEY UPDATE ecritures = ecritures + 1;
    IF jour_avant < CURDATE() THEN
      UPDATE ventes_produits_cumuls_etat SET ecritures = ecritures + 1 WHERE jour_limite > jour_avant;
      INSERT INTO ventes_produits_cumuls (jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_limite, COALESCE(OLD.produit_id, 0), -OLD.quantiteVendue, -1, -OLD.totalGeneral, -COALESCE(OLD.marge, 0), -COALESCE(OLD.tauxMarge, 0), -(OLD.tauxMarge IS NOT NULL), IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(OLD.produit_id, 0) AND d.id <> NEW.id), 0, -1)
          FROM ventes_produits_cumuls_etat e WHERE e.jour_limite > jour_avant
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
      UPDATE ventes_produits_fenetres_etat SET ecritures = ecritures + 1 WHERE jour_debut <= jour_avant AND jour_limite > jour_avant;
      INSERT INTO ventes_produits_fenetres (jour_debut, jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_debut, e.jour_limite, COALESCE(OLD.produit_id, 0), -OLD.quantiteVendue, -1, -OLD.totalGeneral, -COALESCE(OLD.marge, 0), -COALESCE(OLD.tauxMarge, 0), -(OLD.tauxMarge IS NOT NULL), IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(OLD.produit_id, 0) AND d.id <> NEW.id), 0, -1)
          FROM ventes_produits_fenetres_etat e WHERE e.jour_debut <= jour_avant AND e.jour_limite > jour_avant
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    END IF;
    DELETE FROM ventes_produits_jours_noeuds WHERE jour = jour_avant AND noeud = CRC32(CONCAT(@@hostname, ':', @@port)) AND produit_id = COALESCE(OLD.produit_id, 0)
      AND lignes = 0 AND quantite = 0 AND montant = 0 AND marge = 0 AND taux = 0 AND lignes_taux = 0 AND ventes = 0;
  END IF;
  IF jour_apres IS NOT NULL THEN
    INSERT INTO ventes_produits_jours_noeuds (jour, noeud, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes) VALUES (jour_apres, CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(NEW.produit_id, 0),
      NEW.quantiteVendue, 1, NEW.totalGeneral, COALESCE(NEW.marge, 0), COALESCE(NEW.tauxMarge, 0), (NEW.tauxMarge IS NOT NULL),
      IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = NEW.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(NEW.produit_id, 0) AND d.id <> NEW.id), 0, 1))
      ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
        marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    INSERT INTO ventes_produits_versions (jour, noeud, tranche, ecritures) VALUES (jour_apres, CRC32(CONCAT(@@hostname, ':', @@port)), NEW.vente_id % 16, 1)
      ON DUPLICATE KEY UPDATE ecritures = ecritures + 1;
    IF jour_apres < CURDATE() THEN
      UPDATE ventes_produits_cumuls_etat SET ecritures = ecritures + 1 WHERE jour_limite > jour_apres;
      INSERT INTO ventes_produits_cumuls (jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_limite, COALESCE(NEW.produit_id, 0), NEW.quantiteVendue, 1, NEW.totalGeneral, COALESCE(NEW.marge, 0), COALESCE(NEW.tauxMarge, 0), (NEW.tauxMarge IS NOT NULL), IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = NEW.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(NEW.produit_id, 0) AND d.id <> NEW.id), 0, 1)
          FROM ventes_produits_cumuls_etat e WHERE e.jour_limite > jour_apres
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
      UPDATE ventes_produits_fenetres_etat SET ecritures = ecritures + 1 WHERE jour_debut <= jour_apres AND jour_limite > jour_apres;
      INSERT INTO ventes_produits_fenetres (jour_debut, jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_debut, e.jour_limite, COALESCE(NEW.produit_id, 0), NEW.quantiteVendue, 1, NEW.totalGeneral, COALESCE(NEW.marge, 0), COALESCE(NEW.tauxMarge, 0), (NEW.tauxMarge IS NOT NULL), IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = NEW.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(NEW.produit_id, 0) AND d.id <> NEW.id), 0, 1)
          FROM ventes_produits_fenetres_etat e WHERE e.jour_debut <= jour_apres AND e.jour_limite > jour_apres
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    END IF;
  END IF;
  IF jour_avant IS NOT NULL AND OLD.produit_id IS NOT NULL THEN
    UPDATE produits_dernieres_ventes_noeuds x SET x.jour = (SELECT MAX(b.jour) FROM ventes_produits_jours_noeuds b WHERE b.produit_id = OLD.produit_id
        AND (SELECT SUM(c.lignes) FROM ventes_produits_jours_noeuds c WHERE c.produit_id = b.produit_id AND c.jour = b.jour) > 0),
        x.ecritures = (x.ecritures + 1) % 256
      WHERE x.produit_id = OLD.produit_id;
  END IF;
  IF jour_apres IS NOT NULL AND NEW.produit_id IS NOT NULL THEN
    INSERT INTO produits_dernieres_ventes_noeuds (produit_id, noeud, jour) VALUES (NEW.produit_id, CRC32(CONCAT(@@hostname, ':', @@port)), jour_apres)
      ON DUPLICATE KEY UPDATE jour = GREATEST(COALESCE(jour, VALUES(jour)), VALUES(jour)), ecritures = (ecritures + 1) % 256;
  END IF;
END;
CREATE TRIGGER `ventedetails_cumuls_suppression` AFTER DELETE ON `ventedetails` FOR EACH ROW
BEGIN
  DECLARE jour_vente DATE DEFAULT NULL;
  SET jour_vente = (SELECT DATE(v.dateValidation) FROM ventes v WHERE v.id = OLD.vente_id AND v.statut = 'valide' AND v.deleted_at IS NULL);
  IF jour_vente IS NOT NULL AND OLD.marge IS NOT NULL THEN
    INSERT INTO ventes_marges_jours_noeuds (jour, noeud, tranche, marge) VALUES (jour_vente, CRC32(CONCAT(@@hostname, ':', @@port)), OLD.vente_id % 16, -OLD.marge)
      ON DUPLICATE KEY UPDATE marge = marge + VALUES(marge);
  END IF;
  IF jour_vente IS NOT NULL THEN
    INSERT INTO ventes_produits_jours_noeuds (jour, noeud, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes) VALUES (jour_vente, CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(OLD.produit_id, 0),
      -OLD.quantiteVendue, -1, -OLD.totalGeneral, -COALESCE(OLD.marge, 0), -COALESCE(OLD.tauxMarge, 0), -(OLD.tauxMarge IS NOT NULL),
      IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(OLD.produit_id, 0)), 0, -1))
      ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
        marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    INSERT INTO ventes_produits_versions (jour, noeud, tranche, ecritures) VALUES (jour_vente, CRC32(CONCAT(@@hostname, ':', @@port)), OLD.vente_id % 16, 1)
      ON DUPLICATE KEY UPDATE ecritures = ecritures + 1;
    IF jour_vente < CURDATE() THEN
      UPDATE ventes_produits_cumuls_etat SET ecritures = ecritures + 1 WHERE jour_limite > jour_vente;
      INSERT INTO ventes_produits_cumuls (jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_limite, COALESCE(OLD.produit_id, 0), -OLD.quantiteVendue, -1, -OLD.totalGeneral, -COALESCE(OLD.marge, 0), -COALESCE(OLD.tauxMarge, 0), -(OLD.tauxMarge IS NOT NULL), IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(OLD.produit_id, 0)), 0, -1)
          FROM ventes_produits_cumuls_etat e WHERE e.jour_limite > jour_vente
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
      UPDATE ventes_produits_fenetres_etat SET ecritures = ecritures + 1 WHERE jour_debut <= jour_vente AND jour_limite > jour_vente;
      INSERT INTO ventes_produits_fenetres (jour_debut, jour_limite, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
        SELECT e.jour_debut, e.jour_limite, COALESCE(OLD.produit_id, 0), -OLD.quantiteVendue, -1, -OLD.totalGeneral, -COALESCE(OLD.marge, 0), -COALESCE(OLD.tauxMarge, 0), -(OLD.tauxMarge IS NOT NULL), IF(EXISTS (SELECT 1 FROM ventedetails d WHERE d.vente_id = OLD.vente_id AND COALESCE(d.produit_id, 0) = COALESCE(OLD.produit_id, 0)), 0, -1)
          FROM ventes_produits_fenetres_etat e WHERE e.jour_debut <= jour_vente AND e.jour_limite > jour_vente
          ON DUPLICATE KEY UPDATE quantite = quantite + VALUES(quantite), lignes = lignes + VALUES(lignes), montant = montant + VALUES(montant),
          marge = marge + VALUES(marge), taux = taux + VALUES(taux), lignes_taux = lignes_taux + VALUES(lignes_taux), ventes = ventes + VALUES(ventes);
    END IF;
    DELETE FROM ventes_produits_jours_noeuds WHERE jour = jour_vente AND noeud = CRC32(CONCAT(@@hostname, ':', @@port)) AND produit_id = COALESCE(OLD.produit_id, 0)
      AND lignes = 0 AND quantite = 0 AND montant = 0 AND marge = 0 AND taux = 0 AND lignes_taux = 0 AND ventes = 0;
  END IF;
  IF jour_vente IS NOT NULL AND OLD.produit_id IS NOT NULL THEN
    UPDATE produits_dernieres_ventes_noeuds x SET x.jour = (SELECT MAX(b.jour) FROM ventes_produits_jours_noeuds b WHERE b.produit_id = OLD.produit_id
        AND (SELECT SUM(c.lignes) FROM ventes_produits_jours_noeuds c WHERE c.produit_id = b.produit_id AND c.jour = b.jour) > 0),
        x.ecritures = (x.ecritures + 1) % 256
      WHERE x.produit_id = OLD.produit_id;
  END IF;
END;
CREATE TRIGGER `produits_cumuls_ajout` AFTER INSERT ON `produits` FOR EACH ROW
BEGIN
  INSERT IGNORE INTO produits_dernieres_ventes_noeuds (produit_id, noeud, jour) VALUES (NEW.id, CRC32(CONCAT(@@hostname, ':', @@port)), NULL);
END;
-- Rebuilt from the sales, as rows of the node that runs it, when the triggers are
-- created or replaced, and on a cluster for the services to keep the day totals.
DELETE FROM `ventes_totaux_jours_noeuds`;
INSERT INTO `ventes_totaux_jours_noeuds` (jour, noeud, tranche, montant, tva, nombre)
  SELECT DATE(dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), id % 16, SUM(totalVente), SUM(COALESCE(tva, 0)), COUNT(*) FROM ventes
  WHERE statut = 'valide' AND deleted_at IS NULL AND dateValidation IS NOT NULL GROUP BY DATE(dateValidation), id % 16;
DELETE FROM `ventes_totaux_vendeurs_noeuds`;
INSERT INTO `ventes_totaux_vendeurs_noeuds` (jour, noeud, vendeur, mode, sans_mode, montant, nombre)
  SELECT DATE(dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(user_id, 0), COALESCE(modePaiement, ''), modePaiement IS NULL,
  SUM(totalVente), COUNT(*) FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND dateValidation IS NOT NULL
  GROUP BY DATE(dateValidation), COALESCE(user_id, 0), COALESCE(modePaiement, ''), modePaiement IS NULL;
-- The days of the product-day rows before and after count one write more.
INSERT INTO `ventes_produits_versions` (jour, noeud, tranche, ecritures)
  SELECT DISTINCT jour, CRC32(CONCAT(@@hostname, ':', @@port)), 0, 1 FROM ventes_produits_jours_noeuds ON DUPLICATE KEY UPDATE ecritures = ecritures + 1;
DELETE FROM `ventes_produits_jours_noeuds`;
INSERT INTO `ventes_produits_jours_noeuds` (jour, noeud, produit_id, quantite, lignes, montant, marge, taux, lignes_taux, ventes)
  SELECT DATE(v.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), COALESCE(d.produit_id, 0), SUM(d.quantiteVendue), COUNT(*), SUM(d.totalGeneral), COALESCE(SUM(d.marge), 0),
  COALESCE(SUM(d.tauxMarge), 0), COUNT(d.tauxMarge), COUNT(DISTINCT d.vente_id) FROM ventes v
  JOIN ventedetails d ON d.vente_id = v.id
  WHERE v.statut = 'valide' AND v.deleted_at IS NULL AND v.dateValidation IS NOT NULL
  GROUP BY DATE(v.dateValidation), COALESCE(d.produit_id, 0);
INSERT INTO `ventes_produits_versions` (jour, noeud, tranche, ecritures)
  SELECT DISTINCT jour, CRC32(CONCAT(@@hostname, ':', @@port)), 0, 1 FROM ventes_produits_jours_noeuds ON DUPLICATE KEY UPDATE ecritures = ecritures + 1;
DELETE FROM `ventes_produits_cumuls_etat`;
DELETE FROM `ventes_produits_cumuls`;
DELETE FROM `ventes_produits_fenetres_etat`;
DELETE FROM `ventes_produits_fenetres`;
DELETE FROM `ventes_totaux_parts`;
INSERT INTO `ventes_totaux_parts` (vente_id, compte, jour, montant, tva, vendeur, mode)
  SELECT id, 1, DATE(dateValidation), totalVente, COALESCE(tva, 0), COALESCE(user_id, 0), modePaiement FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND dateValidation IS NOT NULL;
DELETE FROM `ventes_marges_jours_noeuds`;
INSERT INTO `ventes_marges_jours_noeuds` (jour, noeud, tranche, marge)
  SELECT DATE(v.dateValidation), CRC32(CONCAT(@@hostname, ':', @@port)), v.id % 16, SUM(d.marge) FROM ventes v JOIN ventedetails d ON d.vente_id = v.id
  WHERE v.statut = 'valide' AND v.deleted_at IS NULL AND v.dateValidation IS NOT NULL AND d.marge IS NOT NULL
  GROUP BY DATE(v.dateValidation), v.id % 16;
DELETE FROM `ventes_produits_parts`;
INSERT INTO `ventes_produits_parts` (vente_id, produit_id, quantite, lignes, marge, montant, taux, lignes_taux)
  SELECT d.vente_id, COALESCE(d.produit_id, 0), SUM(d.quantiteVendue), COUNT(*), COALESCE(SUM(d.marge), 0), SUM(d.totalGeneral),
  COALESCE(SUM(d.tauxMarge), 0), COUNT(d.tauxMarge) FROM ventes v
  JOIN ventedetails d ON d.vente_id = v.id WHERE v.statut = 'valide' AND v.deleted_at IS NULL AND v.dateValidation IS NOT NULL
  GROUP BY d.vente_id, COALESCE(d.produit_id, 0);
DELETE FROM `ventes_totaux_etat`;
DELETE FROM `produits_dernieres_ventes_noeuds`;
INSERT INTO `produits_dernieres_ventes_noeuds` (produit_id, noeud, jour)
  SELECT p.id, CRC32(CONCAT(@@hostname, ':', @@port)), b.jour FROM produits p
  LEFT JOIN (SELECT produit_id, MAX(jour) AS jour FROM ventes_produits_jours_noeuds GROUP BY produit_id) b ON b.produit_id = p.id;
