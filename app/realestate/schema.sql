-- Real estate: property register, operations registers, leases.
CREATE TABLE `im_types_bien` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(120) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_types_bien_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_categories_bien` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `libelle` VARCHAR(120) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_villes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `pays_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `code` VARCHAR(20) NOT NULL,
  `libelle` VARCHAR(120) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_villes_libelle_index` (`libelle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_villes`.`pays_id` `rh_pays`

-- A vehicle also owns one row (type 'vehicule').
CREATE TABLE `im_biens` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(100) NOT NULL,
  `nom` VARCHAR(255) NOT NULL,
  `type_bien_id` BIGINT UNSIGNED NOT NULL,
  `categorie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `adresse` TEXT NULL DEFAULT NULL,
  `ville_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `pays_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `nombre_pieces` INT NULL DEFAULT NULL,
  `surface_m2` DECIMAL(12,2) NULL DEFAULT NULL,
  `etage` VARCHAR(20) NULL DEFAULT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(30) NOT NULL DEFAULT 'disponible',
  `proprietaire_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_biens_code_unique` (`code`),
  KEY `im_biens_nom_index` (`nom`),
  KEY `im_biens_statut_index` (`statut`),
  KEY `im_biens_proprietaire_id_index` (`proprietaire_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_biens`.`pays_id` `rh_pays`
-- nomme `im_biens`.`categorie_id` `im_categories_bien`
-- nomme `im_biens`.`proprietaire_id` `clients`

CREATE TABLE `im_chambres` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bien_id` BIGINT UNSIGNED NOT NULL,
  `categorie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `numero` VARCHAR(50) NOT NULL,
  `etage` VARCHAR(20) NULL DEFAULT NULL,
  `capacite` INT NOT NULL DEFAULT 1,
  `prix_defaut` DECIMAL(18,2) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'libre',
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_chambres_bien_id_numero_index` (`bien_id`, `numero`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_chambres`.`categorie_id` `im_categories_bien`

CREATE TABLE `im_tarifs` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bien_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `chambre_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `categorie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `type_tarif` VARCHAR(20) NOT NULL,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `unites_incluses` INT NOT NULL DEFAULT 1,
  `categorie_client` VARCHAR(100) NULL DEFAULT NULL,
  `priorite` INT NOT NULL DEFAULT 0,
  `date_debut` DATE NULL DEFAULT NULL,
  `date_fin` DATE NULL DEFAULT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_tarifs_bien_id_index` (`bien_id`),
  KEY `im_tarifs_chambre_id_index` (`chambre_id`),
  KEY `im_tarifs_categorie_id_index` (`categorie_id`),
  KEY `im_tarifs_type_tarif_bien_id_index` (`type_tarif`, `bien_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_tarifs`.`categorie_id` `im_categories_bien`

CREATE TABLE `im_documents` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `documentable_type` VARCHAR(100) NOT NULL,
  `documentable_id` BIGINT UNSIGNED NOT NULL,
  `type` VARCHAR(30) NOT NULL,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `chemin_fichier` VARCHAR(500) NOT NULL,
  `version` INT NOT NULL DEFAULT 1,
  `depose_par_id` BIGINT UNSIGNED NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_documents_cible_index` (`documentable_type`, `documentable_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Names a row of the table its `documentable_type` gives.
-- nomme `im_documents`.`documentable_id` rien
-- nomme `im_documents`.`depose_par_id` `users`

CREATE TABLE `im_chauffeurs` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `nom` VARCHAR(100) NOT NULL,
  `prenom` VARCHAR(100) NULL DEFAULT NULL,
  `telephone` VARCHAR(30) NULL DEFAULT NULL,
  `email` VARCHAR(255) NULL DEFAULT NULL,
  `date_naissance` DATE NULL DEFAULT NULL,
  `type_piece_identite` VARCHAR(20) NULL DEFAULT NULL,
  `numero_piece_identite` VARCHAR(100) NULL DEFAULT NULL,
  `numero_permis` VARCHAR(100) NULL DEFAULT NULL,
  `date_expiration_permis` DATE NULL DEFAULT NULL,
  `adresse` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'disponible',
  `employe_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `notes` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_chauffeurs_nom_index` (`nom`),
  KEY `im_chauffeurs_statut_index` (`statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_chauffeurs`.`employe_id` `rh_employes`

CREATE TABLE `im_depenses` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bien_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `categorie` VARCHAR(30) NOT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `date_depense` DATE NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `mode_paiement` VARCHAR(20) NULL DEFAULT NULL,
  `guichet_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `coffre_fort_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_depenses_date_depense_index` (`date_depense`, `id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_depenses`.`cree_par_id` `users`

CREATE TABLE `im_techniciens` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `nom` VARCHAR(150) NOT NULL,
  `telephone` VARCHAR(30) NULL DEFAULT NULL,
  `specialite` VARCHAR(120) NULL DEFAULT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_maintenances` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bien_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `chambre_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `titre` VARCHAR(255) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `priorite` VARCHAR(20) NOT NULL DEFAULT 'normale',
  `technicien_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'demande',
  `date_demande` DATETIME NULL DEFAULT NULL,
  `date_planifiee` DATETIME NULL DEFAULT NULL,
  `date_intervention` DATETIME NULL DEFAULT NULL,
  `cout` DECIMAL(18,2) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_maintenances_statut_index` (`statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_visites` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bien_id` BIGINT UNSIGNED NOT NULL,
  `client_id` BIGINT UNSIGNED NOT NULL,
  `agent_id` BIGINT UNSIGNED NOT NULL,
  `objectif` VARCHAR(20) NOT NULL,
  `date_visite` DATETIME NOT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'planifiee',
  `resultat` VARCHAR(500) NULL DEFAULT NULL,
  `commentaires` VARCHAR(500) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_visites_bien_id_index` (`bien_id`),
  KEY `im_visites_date_visite_index` (`date_visite`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_visites`.`agent_id` `users`

CREATE TABLE `im_marques_vehicule` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `libelle` VARCHAR(100) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_marques_vehicule_libelle_unique` (`libelle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_locations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numero_contrat` VARCHAR(30) NOT NULL,
  `client_id` BIGINT UNSIGNED NOT NULL,
  `bien_id` BIGINT UNSIGNED NOT NULL,
  `chauffeur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_debut` DATE NOT NULL,
  `date_fin` DATE NULL DEFAULT NULL,
  `loyer_mensuel` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `charges_mensuelles` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `depot_garantie_montant` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `jour_echeance` TINYINT UNSIGNED NOT NULL DEFAULT 1,
  `renouvellement_auto` TINYINT(1) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'actif',
  `date_resiliation` DATE NULL DEFAULT NULL,
  `motif_resiliation` TEXT NULL DEFAULT NULL,
  `depot_garantie_restitue` DECIMAL(18,2) NULL DEFAULT NULL,
  `depot_garantie_retenue_motif` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_locations_numero_contrat_unique` (`numero_contrat`),
  KEY `im_locations_bien_id_statut_index` (`bien_id`, `statut`),
  KEY `im_locations_chauffeur_id_index` (`chauffeur_id`),
  KEY `im_locations_client_id_index` (`client_id`),
  KEY `im_locations_statut_index` (`statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per day: the last lease number drawn that day.
CREATE TABLE `im_compteurs_locations` (
  `jour` DATE NOT NULL,
  `dernier` INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_echeances_loyer` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `location_id` BIGINT UNSIGNED NOT NULL,
  `numero_echeance` INT NOT NULL,
  `date_echeance` DATE NOT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant_paye` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'a_venir',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_echeances_loyer_location_id_index` (`location_id`, `numero_echeance`),
  KEY `im_echeances_loyer_statut_date_index` (`statut`, `date_echeance`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_contrats` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `location_id` BIGINT UNSIGNED NOT NULL,
  `reference` VARCHAR(40) NOT NULL,
  `clauses` LONGTEXT NULL DEFAULT NULL,
  `statut_signature` VARCHAR(20) NOT NULL DEFAULT 'genere',
  `signe_le` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_contrats_location_id_unique` (`location_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Stays, vehicles, sales and inventories: the columns the register probes.
CREATE TABLE `im_reservations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numero` VARCHAR(40) NULL DEFAULT NULL,
  `client_id` BIGINT UNSIGNED NOT NULL,
  `bien_id` BIGINT UNSIGNED NOT NULL,
  `chambre_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `chauffeur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `code_promo_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `canal` VARCHAR(30) NULL DEFAULT NULL,
  `nombre_personnes` INT NOT NULL DEFAULT 1,
  `date_arrivee_prevue` DATETIME NOT NULL,
  `date_depart_prevue` DATETIME NOT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `montant_sejour` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant_services` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant_total` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `depot_garantie_montant` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `depot_garantie_restitue` DECIMAL(18,2) NULL DEFAULT NULL,
  `date_checkin_reel` DATETIME NULL DEFAULT NULL,
  `date_checkout_reel` DATETIME NULL DEFAULT NULL,
  `motif_annulation` TEXT NULL DEFAULT NULL,
  `notes` TEXT NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_reservations_numero_unique` (`numero`),
  KEY `im_reservations_bien_id_index` (`bien_id`, `statut`),
  KEY `im_reservations_chambre_id_index` (`chambre_id`),
  KEY `im_reservations_chauffeur_id_index` (`chauffeur_id`),
  KEY `im_reservations_statut_index` (`statut`),
  KEY `im_reservations_date_arrivee_prevue_index` (`date_arrivee_prevue`),
  KEY `im_reservations_date_depart_prevue_index` (`date_depart_prevue`),
  KEY `im_reservations_created_at_index` (`created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_reservations`.`cree_par_id` `users`

CREATE TABLE `im_vehicules` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bien_id` BIGINT UNSIGNED NOT NULL,
  `chauffeur_attitre_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `immatriculation` VARCHAR(50) NOT NULL,
  `marque` VARCHAR(100) NOT NULL,
  `modele` VARCHAR(100) NULL DEFAULT NULL,
  `annee` INT NULL DEFAULT NULL,
  `couleur` VARCHAR(50) NULL DEFAULT NULL,
  `numero_chassis` VARCHAR(100) NULL DEFAULT NULL,
  `kilometrage` INT NOT NULL DEFAULT 0,
  `carburant` VARCHAR(20) NULL DEFAULT NULL,
  `transmission` VARCHAR(20) NULL DEFAULT NULL,
  `nombre_places` INT NULL DEFAULT NULL,
  `prix_vente_suggere` DECIMAL(18,2) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_vehicules_bien_id_unique` (`bien_id`),
  UNIQUE KEY `im_vehicules_immatriculation_unique` (`immatriculation`),
  KEY `im_vehicules_marque_index` (`marque`),
  KEY `im_vehicules_chauffeur_attitre_id_index` (`chauffeur_attitre_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_vehicules`.`chauffeur_attitre_id` `im_chauffeurs`

CREATE TABLE `im_ventes_biens` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bien_id` BIGINT UNSIGNED NOT NULL,
  `client_id` BIGINT UNSIGNED NOT NULL,
  `prix_vente` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `date_vente` DATE NOT NULL,
  `mode_paiement` VARCHAR(20) NOT NULL,
  `statut` VARCHAR(30) NOT NULL,
  `notes` TEXT NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_ventes_biens_bien_id_index` (`bien_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_ventes_biens`.`cree_par_id` `users`

CREATE TABLE `im_etats_des_lieux` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `location_id` BIGINT UNSIGNED NOT NULL,
  `type` VARCHAR(20) NOT NULL,
  `date_etat` DATE NOT NULL,
  `statut` VARCHAR(20) NOT NULL,
  `notes_generales` VARCHAR(2000) NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_etats_des_lieux_location_id_index` (`location_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_etats_des_lieux`.`cree_par_id` `users`

CREATE TABLE `im_incidents_vehicule` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vehicule_id` BIGINT UNSIGNED NOT NULL,
  `chauffeur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_incident` DATETIME NOT NULL,
  `lieu` VARCHAR(150) NULL DEFAULT NULL,
  `description` TEXT NOT NULL,
  `dommages` TEXT NULL DEFAULT NULL,
  `cout_reparation` DECIMAL(18,2) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'declare',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_incidents_vehicule_vehicule_id_index` (`vehicule_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Rent collection: profiles, inventories, payments, documents, owners, arrears.
CREATE TABLE `im_clients_profils` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `client_id` BIGINT UNSIGNED NOT NULL,
  `categorie_tarifaire` VARCHAR(100) NULL DEFAULT NULL,
  `score_solvabilite` INT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_clients_profils_client_id_unique` (`client_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_etat_des_lieux_lignes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `etat_des_lieux_id` BIGINT UNSIGNED NOT NULL,
  `piece` VARCHAR(100) NOT NULL,
  `element` VARCHAR(150) NOT NULL,
  `etat` VARCHAR(20) NOT NULL,
  `observations` VARCHAR(500) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_etat_des_lieux_lignes_etat_index` (`etat_des_lieux_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_paiements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `payable_type` VARCHAR(100) NOT NULL,
  `payable_id` BIGINT UNSIGNED NOT NULL,
  `echeance_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `type` VARCHAR(20) NOT NULL,
  `mode` VARCHAR(20) NOT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `reference` VARCHAR(100) NULL DEFAULT NULL,
  `date_paiement` DATETIME NOT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'valide',
  `encaisse_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_paiements_payable_index` (`payable_type`, `payable_id`, `type`),
  KEY `im_paiements_echeance_id_index` (`echeance_id`),
  KEY `im_paiements_date_paiement_index` (`date_paiement`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Names a row of the table its `payable_type` gives.
-- nomme `im_paiements`.`payable_id` rien
-- nomme `im_paiements`.`echeance_id` `im_echeances_loyer`
-- nomme `im_paiements`.`encaisse_par_id` `users`

CREATE TABLE `im_commissions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `location_id` BIGINT UNSIGNED NOT NULL,
  `paiement_id` BIGINT UNSIGNED NOT NULL,
  `proprietaire_id` BIGINT UNSIGNED NOT NULL,
  `montant_loyer` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `taux_commission` DECIMAL(7,3) NOT NULL DEFAULT 0,
  `montant_commission` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant_net` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'calculee',
  `reversement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_commissions_paiement_id_unique` (`paiement_id`),
  KEY `im_commissions_proprietaire_index` (`proprietaire_id`, `statut`),
  KEY `im_commissions_reversement_id_index` (`reversement_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_commissions`.`reversement_id` `im_reversements_proprietaires`
-- nomme `im_commissions`.`proprietaire_id` `clients`

CREATE TABLE `im_avance_utilisations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `paiement_id` BIGINT UNSIGNED NOT NULL,
  `echeance_id` BIGINT UNSIGNED NOT NULL,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `date_utilisation` DATETIME NOT NULL,
  `notes` VARCHAR(255) NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_avance_utilisations_paiement_id_index` (`paiement_id`),
  KEY `im_avance_utilisations_echeance_id_index` (`echeance_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_avance_utilisations`.`echeance_id` `im_echeances_loyer`
-- nomme `im_avance_utilisations`.`cree_par_id` `users`

CREATE TABLE `im_factures` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numero` VARCHAR(40) NOT NULL,
  `type` VARCHAR(20) NOT NULL,
  `client_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `reservation_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `location_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `echeance_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `vente_vehicule_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `vente_bien_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `montant_ht` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant_tva` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant_ttc` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'emise',
  `date_emission` DATE NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_factures_numero_unique` (`numero`),
  KEY `im_factures_location_id_index` (`location_id`, `type`),
  KEY `im_factures_reservation_id_index` (`reservation_id`, `type`),
  KEY `im_factures_type_created_at_index` (`type`, `created_at`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_factures`.`echeance_id` `im_echeances_loyer`

CREATE TABLE `im_facture_lignes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `facture_id` BIGINT UNSIGNED NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `quantite` DECIMAL(12,2) NOT NULL DEFAULT 1,
  `prix_unitaire` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_facture_lignes_facture_id_index` (`facture_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per document type and day: the last number drawn.
CREATE TABLE `im_compteurs_factures` (
  `type` VARCHAR(20) NOT NULL,
  `jour` DATE NOT NULL,
  `dernier` INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`type`, `jour`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_proprietaires_profils` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `client_id` BIGINT UNSIGNED NOT NULL,
  `taux_commission_defaut` DECIMAL(7,3) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_proprietaires_profils_client_id_unique` (`client_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_reversements_proprietaires` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `proprietaire_id` BIGINT UNSIGNED NOT NULL,
  `periode_debut` DATE NOT NULL,
  `periode_fin` DATE NOT NULL,
  `montant_loyers` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant_commissions` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant_frais` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant_net` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'brouillon',
  `date_reversement` DATETIME NULL DEFAULT NULL,
  `mode` VARCHAR(20) NULL DEFAULT NULL,
  `reference` VARCHAR(100) NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_reversements_proprietaires_proprietaire_id_index` (`proprietaire_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_reversements_proprietaires`.`cree_par_id` `users`
-- nomme `im_reversements_proprietaires`.`proprietaire_id` `clients`

CREATE TABLE `im_relances` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `echeance_id` BIGINT UNSIGNED NOT NULL,
  `location_id` BIGINT UNSIGNED NOT NULL,
  `canal` VARCHAR(20) NOT NULL,
  `date_envoi` DATETIME NOT NULL,
  `contenu` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'envoyee',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_relances_echeance_id_index` (`echeance_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_relances`.`echeance_id` `im_echeances_loyer`

CREATE TABLE `im_promesses_paiement` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `echeance_id` BIGINT UNSIGNED NOT NULL,
  `montant_promis` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `date_promise` DATE NOT NULL,
  `commentaire` VARCHAR(255) NULL DEFAULT NULL,
  `statut` VARCHAR(30) NOT NULL DEFAULT 'en_attente',
  `cree_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_promesses_paiement_echeance_id_index` (`echeance_id`),
  KEY `im_promesses_paiement_statut_date_index` (`statut`, `date_promise`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_promesses_paiement`.`echeance_id` `im_echeances_loyer`
-- nomme `im_promesses_paiement`.`cree_par_id` `users`

CREATE TABLE `im_plans_paiement` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `echeance_id` BIGINT UNSIGNED NOT NULL,
  `montant_total` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `motif` VARCHAR(255) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'actif',
  `cree_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `actif_echeance` BIGINT UNSIGNED AS (IF(`statut` = 'actif', `echeance_id`, NULL)) PERSISTENT,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_plans_paiement_actif_unique` (`actif_echeance`),
  KEY `im_plans_paiement_echeance_id_index` (`echeance_id`, `statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_plans_paiement`.`echeance_id` `im_echeances_loyer`
-- nomme `im_plans_paiement`.`cree_par_id` `users`

CREATE TABLE `im_plan_paiement_echeances` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `plan_id` BIGINT UNSIGNED NOT NULL,
  `numero` INT NOT NULL,
  `date_prevue` DATE NOT NULL,
  `montant_prevu` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant_paye` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'a_venir',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_plan_paiement_echeances_plan_id_index` (`plan_id`, `numero`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_plan_paiement_echeances`.`plan_id` `im_plans_paiement`

-- Stays: promo codes (read and counted, never edited here).
CREATE TABLE `im_codes_promo` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `type_reduction` VARCHAR(20) NOT NULL DEFAULT 'pourcentage',
  `valeur` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `date_debut` DATE NULL DEFAULT NULL,
  `date_fin` DATE NULL DEFAULT NULL,
  `usage_max` INT NULL DEFAULT NULL,
  `usage_actuel` INT NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_codes_promo_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per day: the last reservation number drawn that day.
CREATE TABLE `im_compteurs_reservations` (
  `jour` DATE NOT NULL,
  `dernier` INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`jour`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_services_additionnels` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `libelle` VARCHAR(150) NOT NULL,
  `prix_defaut` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `im_services_additionnels_libelle_unique` (`libelle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_reservation_services` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `reservation_id` BIGINT UNSIGNED NOT NULL,
  `service_id` BIGINT UNSIGNED NOT NULL,
  `quantite` DECIMAL(12,2) NOT NULL DEFAULT 1,
  `prix_unitaire` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `montant` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `consomme_le` DATETIME NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_reservation_services_reservation_id_index` (`reservation_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_reservation_services`.`service_id` `im_services_additionnels`

-- Vehicle records: purchases, insurances, inspections, fill-ups, test drives.
CREATE TABLE `im_achats_vehicules` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vehicule_id` BIGINT UNSIGNED NOT NULL,
  `fournisseur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `prix_achat` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `date_achat` DATE NOT NULL,
  `numero_facture_fournisseur` VARCHAR(100) NULL DEFAULT NULL,
  `notes` TEXT NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_achats_vehicules_vehicule_id_index` (`vehicule_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_achats_vehicules`.`cree_par_id` `users`

CREATE TABLE `im_assurances_vehicule` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vehicule_id` BIGINT UNSIGNED NOT NULL,
  `compagnie` VARCHAR(150) NOT NULL,
  `numero_police` VARCHAR(100) NOT NULL,
  `date_debut` DATE NOT NULL,
  `date_fin` DATE NOT NULL,
  `montant` DECIMAL(18,2) NULL DEFAULT NULL,
  `type_couverture` TEXT NULL DEFAULT NULL,
  `franchise` DECIMAL(18,2) NULL DEFAULT NULL,
  `notes` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_assurances_vehicule_vehicule_id_index` (`vehicule_id`),
  KEY `im_assurances_vehicule_date_fin_index` (`date_fin`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_visites_techniques` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vehicule_id` BIGINT UNSIGNED NOT NULL,
  `date_visite` DATE NOT NULL,
  `date_expiration` DATE NOT NULL,
  `centre` TEXT NULL DEFAULT NULL,
  `resultat` VARCHAR(20) NOT NULL,
  `cout` DECIMAL(18,2) NULL DEFAULT NULL,
  `observations` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_visites_techniques_vehicule_id_index` (`vehicule_id`),
  KEY `im_visites_techniques_date_expiration_index` (`date_expiration`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_pleins_carburant` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vehicule_id` BIGINT UNSIGNED NOT NULL,
  `chauffeur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_plein` DATE NOT NULL,
  `kilometrage` INT NOT NULL,
  `quantite_litres` DECIMAL(10,2) NOT NULL,
  `prix` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `station` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_pleins_carburant_vehicule_km_index` (`vehicule_id`, `kilometrage`),
  KEY `im_pleins_carburant_chauffeur_id_index` (`chauffeur_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_essais_vehicule` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vehicule_id` BIGINT UNSIGNED NOT NULL,
  `client_id` BIGINT UNSIGNED NOT NULL,
  `chauffeur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_essai` DATETIME NOT NULL,
  `km_depart` INT NULL DEFAULT NULL,
  `km_retour` INT NULL DEFAULT NULL,
  `resultat` VARCHAR(20) NOT NULL DEFAULT 'en_cours',
  `observations` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_essais_vehicule_vehicule_id_index` (`vehicule_id`),
  KEY `im_essais_vehicule_client_id_index` (`client_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `im_ventes_vehicules` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vehicule_id` BIGINT UNSIGNED NOT NULL,
  `client_id` BIGINT UNSIGNED NOT NULL,
  `chauffeur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `prix_vente` DECIMAL(18,2) NOT NULL DEFAULT 0,
  `date_vente` DATE NOT NULL,
  `mode_paiement` VARCHAR(20) NOT NULL,
  `statut` VARCHAR(30) NOT NULL,
  `notes` TEXT NULL DEFAULT NULL,
  `cree_par_id` BIGINT UNSIGNED NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `im_ventes_vehicules_vehicule_id_index` (`vehicule_id`),
  KEY `im_ventes_vehicules_chauffeur_id_date_vente_index` (`chauffeur_id`, `date_vente`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `im_ventes_vehicules`.`cree_par_id` `users`
