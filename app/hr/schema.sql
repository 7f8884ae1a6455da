-- Organisation: departments, their services, positions (optionally in a service).
CREATE TABLE `rh_departements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `nom` VARCHAR(255) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `responsable_employe_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_departements_nom_index` (`nom`),
  KEY `rh_departements_responsable_employe_id_index` (`responsable_employe_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_departements`.`responsable_employe_id` `rh_employes`
CREATE TABLE `rh_services` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `departement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `nom` VARCHAR(255) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_services_departement_id_index` (`departement_id`),
  KEY `rh_services_nom_index` (`nom`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_postes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `service_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `titre` VARCHAR(255) NOT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `missions` TEXT NULL DEFAULT NULL,
  `competences_requises` TEXT NULL DEFAULT NULL,
  `conditions_travail` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_postes_service_id_index` (`service_id`),
  KEY `rh_postes_titre_index` (`titre`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The staff register; soft-deleted through deleted_at. Matricule, e-mail and
-- linked user stay taken while an employee is in the trash.
CREATE TABLE `rh_employes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `matricule` VARCHAR(50) NOT NULL,
  `numero_cnps` VARCHAR(50) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'actif',
  `nom` VARCHAR(255) NOT NULL,
  `prenom` VARCHAR(255) NULL DEFAULT NULL,
  `sexe` VARCHAR(1) NULL DEFAULT NULL,
  `date_naissance` DATE NULL DEFAULT NULL,
  `lieu_naissance` VARCHAR(255) NULL DEFAULT NULL,
  `nationalite` VARCHAR(255) NULL DEFAULT NULL,
  `situation_matrimoniale` VARCHAR(20) NULL DEFAULT NULL,
  `nombre_enfants` INT NOT NULL DEFAULT 0,
  `pays_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `adresse` TEXT NULL DEFAULT NULL,
  `telephone` VARCHAR(255) NULL DEFAULT NULL,
  `email` VARCHAR(255) NULL DEFAULT NULL,
  `personne_a_prevenir` VARCHAR(255) NULL DEFAULT NULL,
  `contact_urgence` VARCHAR(255) NULL DEFAULT NULL,
  `societe_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `magasin_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `departement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `service_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `poste_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `fonction` VARCHAR(255) NULL DEFAULT NULL,
  `responsable_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_embauche` DATE NULL DEFAULT NULL,
  `date_depart` DATE NULL DEFAULT NULL,
  `banque` VARCHAR(255) NULL DEFAULT NULL,
  `numero_compte` VARCHAR(255) NULL DEFAULT NULL,
  `mobile_money` VARCHAR(255) NULL DEFAULT NULL,
  `devise_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `deleted_at` TIMESTAMP NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_employes_matricule_unique` (`matricule`),
  UNIQUE KEY `rh_employes_email_unique` (`email`),
  UNIQUE KEY `rh_employes_user_id_unique` (`user_id`),
  KEY `rh_employes_deleted_at_nom_index` (`deleted_at`, `nom`),
  KEY `rh_employes_prenom_index` (`prenom`),
  KEY `rh_employes_statut_deleted_at_index` (`statut`, `deleted_at`),
  KEY `rh_employes_departement_id_index` (`departement_id`),
  KEY `rh_employes_service_id_index` (`service_id`),
  KEY `rh_employes_poste_id_index` (`poste_id`),
  KEY `rh_employes_responsable_id_index` (`responsable_id`),
  KEY `rh_employes_date_depart_index` (`date_depart`),
  KEY `rh_employes_date_embauche_index` (`date_embauche`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_employes`.`responsable_id` `rh_employes`
-- The last automatic matricule number (one row, id 1), locked by each creation.
CREATE TABLE `rh_compteur_matricule` (
  `id` BIGINT UNSIGNED NOT NULL,
  `dernier` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_affectations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `departement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `service_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `poste_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `type` VARCHAR(30) NOT NULL,
  `date_effet` DATE NOT NULL,
  `motif` VARCHAR(300) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_affectations_employe_id_date_effet_index` (`employe_id`, `date_effet`),
  KEY `rh_affectations_poste_id_index` (`poste_id`),
  KEY `rh_affectations_date_effet_index` (`date_effet`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_promotions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `ancien_poste_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `nouveau_poste_id` BIGINT UNSIGNED NOT NULL,
  `ancien_salaire` DECIMAL(15,2) NULL DEFAULT NULL,
  `nouveau_salaire` DECIMAL(15,2) NULL DEFAULT NULL,
  `date_effet` DATE NOT NULL,
  `commentaire` VARCHAR(255) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_promotions_employe_id_index` (`employe_id`, `nouveau_poste_id`, `date_effet`),
  KEY `rh_promotions_ancien_poste_id_index` (`ancien_poste_id`),
  KEY `rh_promotions_nouveau_poste_id_index` (`nouveau_poste_id`),
  KEY `rh_promotions_date_effet_index` (`date_effet`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_promotions`.`ancien_poste_id` `rh_postes`
-- nomme `rh_promotions`.`nouveau_poste_id` `rh_postes`
CREATE TABLE `rh_documents_employe` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `type` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `chemin_fichier` VARCHAR(500) NOT NULL,
  `date_expiration` DATE NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_documents_employe_employe_id_index` (`employe_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Evaluations, sanctions, trainings.
CREATE TABLE `rh_evaluations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `evaluateur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `periode` VARCHAR(50) NULL DEFAULT NULL,
  `date_evaluation` DATE NOT NULL,
  `note_discipline` DECIMAL(4,2) NULL DEFAULT NULL,
  `note_ponctualite` DECIMAL(4,2) NULL DEFAULT NULL,
  `note_performance` DECIMAL(4,2) NULL DEFAULT NULL,
  `note_objectifs` DECIMAL(4,2) NULL DEFAULT NULL,
  `note_comportement` DECIMAL(4,2) NULL DEFAULT NULL,
  `note_globale` DECIMAL(4,2) NULL DEFAULT NULL,
  `commentaire` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'brouillon',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_evaluations_employe_id_index` (`employe_id`),
  KEY `rh_evaluations_date_evaluation_index` (`date_evaluation`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_evaluations`.`evaluateur_id` `users`
CREATE TABLE `rh_parametres_evaluation` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `societe_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `note_discipline_defaut` DECIMAL(4,2) NULL DEFAULT NULL,
  `note_ponctualite_defaut` DECIMAL(4,2) NULL DEFAULT NULL,
  `note_performance_defaut` DECIMAL(4,2) NULL DEFAULT NULL,
  `note_objectifs_defaut` DECIMAL(4,2) NULL DEFAULT NULL,
  `note_comportement_defaut` DECIMAL(4,2) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_parametres_evaluation_societe_id_index` (`societe_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_types_sanction` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_types_sanction_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_sanctions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `type_sanction_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `motif` TEXT NULL DEFAULT NULL,
  `date_sanction` DATE NOT NULL,
  `duree_jours` INT NULL DEFAULT NULL,
  `decide_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_sanctions_employe_id_index` (`employe_id`),
  KEY `rh_sanctions_date_sanction_index` (`date_sanction`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_sanctions`.`decide_par_id` `users`
CREATE TABLE `rh_formations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `titre` VARCHAR(255) NOT NULL,
  `formateur` VARCHAR(255) NULL DEFAULT NULL,
  `date_debut` DATE NULL DEFAULT NULL,
  `date_fin` DATE NULL DEFAULT NULL,
  `budget` DECIMAL(15,2) NULL DEFAULT NULL,
  `lieu` VARCHAR(255) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_formations_date_debut_index` (`date_debut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_formation_participants` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `formation_id` BIGINT UNSIGNED NOT NULL,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'inscrit',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_formation_participants_formation_employe_unique` (`formation_id`, `employe_id`),
  KEY `rh_formation_participants_employe_id_index` (`employe_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Overtime and pay elements: written 'en_attente', read by payroll once 'validee'.
CREATE TABLE `rh_heures_supplementaires` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `date` DATE NOT NULL,
  `nombre_heures` DECIMAL(8,2) NOT NULL,
  `type` VARCHAR(20) NOT NULL,
  `taux_majoration` DECIMAL(8,2) NULL DEFAULT NULL,
  `montant` DECIMAL(15,2) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_heures_supplementaires_statut_date_index` (`statut`, `date`),
  KEY `rh_heures_supplementaires_employe_id_date_index` (`employe_id`, `date`),
  KEY `rh_heures_supplementaires_date_index` (`date`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_types_prime` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `imposable` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_types_prime_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_types_avantage` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `imposable` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_types_avantage_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_types_retenue` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_types_retenue_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_primes_employe` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `type_prime_id` BIGINT UNSIGNED NOT NULL,
  `montant` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `periode` VARCHAR(20) NULL DEFAULT NULL,
  `recurrente` TINYINT(1) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_primes_employe_employe_id_periode_index` (`employe_id`, `periode`),
  KEY `rh_primes_employe_type_prime_id_index` (`type_prime_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_avantages_employe` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `type_avantage_id` BIGINT UNSIGNED NOT NULL,
  `montant` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `periode` VARCHAR(20) NULL DEFAULT NULL,
  `recurrente` TINYINT(1) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_avantages_employe_employe_id_periode_index` (`employe_id`, `periode`),
  KEY `rh_avantages_employe_type_avantage_id_index` (`type_avantage_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_retenues_employe` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `type_retenue_id` BIGINT UNSIGNED NOT NULL,
  `montant` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `periode` VARCHAR(20) NULL DEFAULT NULL,
  `reference` VARCHAR(100) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_retenues_employe_employe_id_periode_index` (`employe_id`, `periode`),
  KEY `rh_retenues_employe_type_retenue_id_index` (`type_retenue_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Equipment lent to employees.
CREATE TABLE `rh_types_equipement` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_types_equipement_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_equipements` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(100) NULL DEFAULT NULL,
  `type_equipement_id` BIGINT UNSIGNED NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `numero_serie` VARCHAR(100) NULL DEFAULT NULL,
  `date_achat` DATE NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'disponible',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_equipements_code_unique` (`code`),
  KEY `rh_equipements_type_equipement_id_index` (`type_equipement_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_equipement_affectations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `equipement_id` BIGINT UNSIGNED NOT NULL,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `date_remise` DATE NOT NULL,
  `date_retour_prevue` DATE NULL DEFAULT NULL,
  `date_retour_effective` DATE NULL DEFAULT NULL,
  `etat_retour` VARCHAR(255) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_equipement_affectations_equipement_id_index` (`equipement_id`, `date_retour_effective`),
  KEY `rh_equipement_affectations_employe_id_index` (`employe_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Recruitment.
CREATE TABLE `rh_offres_emploi` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `titre` VARCHAR(255) NOT NULL,
  `poste_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `description` TEXT NULL DEFAULT NULL,
  `nombre_postes` INT NOT NULL DEFAULT 1,
  `date_publication` DATE NULL DEFAULT NULL,
  `date_cloture` DATE NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'brouillon',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_offres_emploi_poste_id_index` (`poste_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_candidats` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `nom` VARCHAR(255) NOT NULL,
  `prenom` VARCHAR(255) NOT NULL,
  `email` VARCHAR(255) NULL DEFAULT NULL,
  `telephone` VARCHAR(50) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_candidatures` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `offre_emploi_id` BIGINT UNSIGNED NOT NULL,
  `candidat_id` BIGINT UNSIGNED NOT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'recu',
  `notes` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_candidatures_offre_emploi_id_index` (`offre_emploi_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_entretiens` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `candidature_id` BIGINT UNSIGNED NOT NULL,
  `recruteur_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_entretien` VARCHAR(16) NULL DEFAULT NULL,
  `note` DECIMAL(4,2) NULL DEFAULT NULL,
  `commentaire` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_entretiens_candidature_id_index` (`candidature_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_entretiens`.`recruteur_id` `users`
-- Later HR tables read here: contracts, pay settings, overtime rates,
-- clock-ins, absences, leave and payslips.
CREATE TABLE `rh_types_contrat` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_types_contrat_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_contrats` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `regime_rattachement_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `poste_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `type_contrat_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_debut` DATE NOT NULL,
  `date_fin` DATE NULL DEFAULT NULL,
  `salaire` DECIMAL(15,2) NULL DEFAULT NULL,
  `prime` DECIMAL(15,2) NULL DEFAULT NULL,
  `sursalaire` DECIMAL(15,2) NULL DEFAULT NULL,
  `prime_transport` DECIMAL(15,2) NULL DEFAULT NULL,
  `type_saisie_salaire` VARCHAR(10) NOT NULL DEFAULT 'brut',
  `salaire_net_saisi` DECIMAL(15,2) NULL DEFAULT NULL,
  `horaires` VARCHAR(255) NULL DEFAULT NULL,
  `periode_essai_mois` INT NULL DEFAULT NULL,
  `temps_travail` VARCHAR(255) NULL DEFAULT NULL,
  `renouvellement_auto` TINYINT(1) NOT NULL DEFAULT 0,
  `alerte_jours_avant_expiration` INT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'actif',
  `clauses` LONGTEXT NULL DEFAULT NULL,
  `modele_contrat_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `signature_electronique_statut` VARCHAR(20) NULL DEFAULT NULL,
  `signature_electronique_date` DATETIME NULL DEFAULT NULL,
  `signature_chemin` VARCHAR(500) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_contrats_employe_id_statut_index` (`employe_id`, `statut`, `date_debut`),
  KEY `rh_contrats_poste_id_index` (`poste_id`),
  KEY `rh_contrats_statut_date_fin_index` (`statut`, `date_fin`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_contrats`.`modele_contrat_id` `rh_modeles_contrat`
-- nomme `rh_contrats`.`regime_rattachement_id` `rh_regimes_rattachement`
CREATE TABLE `rh_parametres_paie` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `societe_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `salaire_horaire_defaut` DECIMAL(15,2) NULL DEFAULT NULL,
  `salaire_journalier_defaut` DECIMAL(15,2) NULL DEFAULT NULL,
  `jours_ouvres_mois` INT NULL DEFAULT NULL,
  `heures_travail_jour` DECIMAL(5,2) NULL DEFAULT NULL,
  `heure_arrivee_prevue` VARCHAR(5) NULL DEFAULT NULL,
  `mode_arrondi` VARCHAR(20) NOT NULL DEFAULT 'aucun',
  `unite_arrondi` DECIMAL(15,2) NULL DEFAULT 1,
  `jour_paie` INT NULL DEFAULT NULL,
  `regimes_rattachement_actifs` TINYINT(1) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_parametres_paie_societe_id_index` (`societe_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_taux_majoration_heures_sup` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `pays_id` BIGINT UNSIGNED NOT NULL,
  `type` VARCHAR(20) NOT NULL,
  `taux` DECIMAL(8,2) NOT NULL,
  `date_application` DATE NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_taux_majoration_heures_sup_pays_type_index` (`pays_id`, `type`, `date_application`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_pointages` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `date` DATE NOT NULL,
  `heure_arrivee` VARCHAR(5) NULL DEFAULT NULL,
  `heure_depart` VARCHAR(5) NULL DEFAULT NULL,
  `methode` VARCHAR(20) NULL DEFAULT NULL,
  `duree_pause_minutes` INT NOT NULL DEFAULT 0,
  `retard_minutes` INT NOT NULL DEFAULT 0,
  `temps_travaille_minutes` INT NULL DEFAULT NULL,
  `heures_normales` DECIMAL(6,2) NULL DEFAULT NULL,
  `heures_supplementaires` DECIMAL(6,2) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_pointages_employe_id_date_unique` (`employe_id`, `date`),
  KEY `rh_pointages_date_index` (`date`, `retard_minutes`, `heures_normales`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_absences` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `type_absence_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_debut` DATE NOT NULL,
  `date_fin` DATE NOT NULL,
  `nombre_jours` DECIMAL(6,1) NOT NULL DEFAULT 1,
  `justifiee` TINYINT(1) NOT NULL DEFAULT 0,
  `montant_deduction` DECIMAL(15,2) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `commentaire` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_absences_statut_date_debut_index` (`statut`, `date_debut`, `date_fin`),
  KEY `rh_absences_employe_id_index` (`employe_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_demandes_conge` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `type_conge_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_debut` DATE NOT NULL,
  `date_fin` DATE NOT NULL,
  `nombre_jours` DECIMAL(7,2) NOT NULL DEFAULT 0,
  `motif` TEXT NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `valide_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `date_validation` DATETIME NULL DEFAULT NULL,
  `commentaire_validation` TEXT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_demandes_conge_statut_date_debut_index` (`statut`, `date_debut`, `date_fin`),
  KEY `rh_demandes_conge_employe_id_index` (`employe_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_demandes_conge`.`valide_par_id` `users`
CREATE TABLE `rh_bulletins_paie` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `contrat_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `periode` VARCHAR(7) NOT NULL,
  `date_debut` DATE NULL DEFAULT NULL,
  `date_fin` DATE NULL DEFAULT NULL,
  `salaire_brut` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `total_primes` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `total_heures_sup` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `total_avantages` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `montant_its` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `montant_cnps_employe` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `montant_cnps_employeur` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `total_autres_retenues` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `net_a_payer` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'brouillon',
  `signature_electronique_statut` VARCHAR(20) NULL DEFAULT NULL,
  `signature_electronique_date` DATETIME NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_bulletins_paie_employe_id_periode_unique` (`employe_id`, `periode`),
  KEY `rh_bulletins_paie_periode_index` (`periode`, `net_a_payer`, `montant_its`, `montant_cnps_employe`, `montant_cnps_employeur`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_bulletins_paie`.`contrat_id` `rh_contrats`
-- Approval circuits: the expected role of each level, per kind of request.
CREATE TABLE `rh_workflows_approbation` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `type_workflow` VARCHAR(50) NOT NULL,
  `niveau` INT NOT NULL DEFAULT 1,
  `role_attendu` VARCHAR(100) NULL DEFAULT NULL,
  `libelle_niveau` VARCHAR(100) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_workflows_approbation_type_niveau_index` (`type_workflow`, `niveau`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Leave types; a NULL quota means none. Codes compare exactly ('AUTRE' is not 'autre').
CREATE TABLE `rh_types_conge` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) COLLATE utf8mb4_bin NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `nb_jours_par_an` INT NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_types_conge_code_unique` (`code`),
  KEY `rh_types_conge_libelle_index` (`libelle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Yearly leave balances, one row per employee, type and year.
CREATE TABLE `rh_soldes_conges` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `type_conge_id` BIGINT UNSIGNED NOT NULL,
  `annee` INT NOT NULL,
  `solde_initial` DECIMAL(9,2) NOT NULL DEFAULT 0,
  `solde_pris` DECIMAL(9,2) NOT NULL DEFAULT 0,
  `solde_restant` DECIMAL(9,2) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_soldes_conges_employe_type_annee_unique` (`employe_id`, `type_conge_id`, `annee`),
  KEY `rh_soldes_conges_annee_index` (`annee`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Expense types, expense notes and their lines.
CREATE TABLE `rh_types_note_frais` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) COLLATE utf8mb4_bin NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_types_note_frais_code_unique` (`code`),
  KEY `rh_types_note_frais_actif_libelle_index` (`actif`, `libelle`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_notes_frais` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `titre` VARCHAR(255) NULL DEFAULT NULL,
  `date_soumission` DATE NOT NULL,
  `montant_total` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_validation',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_notes_frais_employe_id_index` (`employe_id`),
  KEY `rh_notes_frais_statut_index` (`statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_notes_frais_lignes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `note_frais_id` BIGINT UNSIGNED NOT NULL,
  `type_note_frais_id` BIGINT UNSIGNED NOT NULL,
  `montant` DECIMAL(15,2) NOT NULL,
  `date_depense` DATE NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_notes_frais_lignes_note_index` (`note_frais_id`, `id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Absence types; absences of a deducting type carry a salary deduction.
CREATE TABLE `rh_types_absence` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(50) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `deduction_salaire` TINYINT(1) NOT NULL DEFAULT 0,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_types_absence_code_unique` (`code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Attachment regimes by country (contracts and contribution exemptions).
CREATE TABLE `rh_regimes_rattachement` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `pays_id` BIGINT UNSIGNED NOT NULL,
  `code` VARCHAR(100) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `description` VARCHAR(1000) NULL DEFAULT NULL,
  `ordre` INT NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_regimes_rattachement_pays_ordre_index` (`pays_id`, `ordre`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Contract templates (sanitised HTML with {{TOKEN}} placeholders) and company-wide variables.
CREATE TABLE `rh_modeles_contrat` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `nom` VARCHAR(255) NOT NULL,
  `contenu` LONGTEXT NOT NULL,
  `par_defaut` TINYINT(1) NOT NULL DEFAULT 0,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `defaut_unique` TINYINT AS (IF(`par_defaut` = 1, 1, NULL)) PERSISTENT,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_modeles_contrat_defaut_unique` (`defaut_unique`),
  KEY `rh_modeles_contrat_actif_index` (`actif`, `par_defaut`, `nom`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Older rows may hold more than one default template: the one the contracts take stays.
-- remplissage `rh_modeles_contrat`.`defaut_unique`
UPDATE `rh_modeles_contrat` m JOIN (SELECT id AS garde FROM `rh_modeles_contrat` WHERE par_defaut = 1 ORDER BY actif DESC, id LIMIT 1) g
  SET m.par_defaut = 0 WHERE m.par_defaut = 1 AND m.id <> g.garde;
CREATE TABLE `rh_variables_contrat_personnalisees` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `jeton` VARCHAR(100) COLLATE utf8mb4_bin NOT NULL,
  `description` VARCHAR(255) NULL DEFAULT NULL,
  `valeur` VARCHAR(2000) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_variables_contrat_jeton_unique` (`jeton`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Payroll: payslip lines, salary payments, reference scales, loans, advances, declarations.
CREATE TABLE `rh_bulletin_paie_lignes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bulletin_paie_id` BIGINT UNSIGNED NOT NULL,
  `type` VARCHAR(30) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `montant` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `sens` VARCHAR(10) NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_bulletin_paie_lignes_bulletin_index` (`bulletin_paie_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Each contribution of a payslip as it was computed, with its accounts: the posting reads them.
CREATE TABLE `rh_bulletin_paie_cotisations` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bulletin_paie_id` BIGINT UNSIGNED NOT NULL,
  `code` VARCHAR(100) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `base` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `part_employe` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `part_employeur` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `compte_charge` VARCHAR(20) NULL DEFAULT NULL,
  `compte_organisme` VARCHAR(20) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_bulletin_paie_cotisations_bulletin_index` (`bulletin_paie_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_paiements_salaire` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `bulletin_paie_id` BIGINT UNSIGNED NOT NULL,
  `mode` VARCHAR(100) NOT NULL,
  `montant` DECIMAL(15,2) NOT NULL,
  `date_paiement` DATE NOT NULL,
  `reference` VARCHAR(100) NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'effectue',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_paiements_salaire_bulletin_index` (`bulletin_paie_id`, `statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_baremes_its` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `pays_id` BIGINT UNSIGNED NOT NULL,
  `libelle` VARCHAR(255) NULL DEFAULT NULL,
  `tranche_min` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `tranche_max` DECIMAL(15,2) NULL DEFAULT NULL,
  `taux` DECIMAL(8,4) NOT NULL DEFAULT 0,
  `part_deductible` DECIMAL(15,2) NULL DEFAULT 0,
  `ordre` INT NOT NULL DEFAULT 0,
  `date_application` DATE NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_baremes_its_pays_ordre_index` (`pays_id`, `ordre`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_cotisations_sociales` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `pays_id` BIGINT UNSIGNED NOT NULL,
  `code` VARCHAR(100) NOT NULL,
  `libelle` VARCHAR(255) NOT NULL,
  `taux_employeur` DECIMAL(8,4) NULL DEFAULT NULL,
  `taux_employe` DECIMAL(8,4) NULL DEFAULT NULL,
  `plafond` DECIMAL(15,2) NULL DEFAULT NULL,
  `abattement_pourcentage` DECIMAL(8,4) NULL DEFAULT 100,
  `base_retenue` VARCHAR(20) NOT NULL DEFAULT 'brut',
  `montant_fixe_employeur` DECIMAL(15,2) NULL DEFAULT NULL,
  `montant_fixe_employe` DECIMAL(15,2) NULL DEFAULT NULL,
  `montant_fixe_par_enfant_employeur` DECIMAL(15,2) NULL DEFAULT NULL,
  `montant_fixe_par_enfant_employe` DECIMAL(15,2) NULL DEFAULT NULL,
  -- The children whose per-child amount the employer shares, at most; beyond them the employee pays it whole. NULL: all.
  `enfants_max_part_employeur` INT NULL DEFAULT NULL,
  `actif` TINYINT(1) NOT NULL DEFAULT 1,
  `ordre` INT NOT NULL DEFAULT 0,
  `date_application` DATE NULL DEFAULT NULL,
  -- The posting's accounts: the employer's charge and the body paid; NULL for the payroll's usual ones.
  `compte_charge` VARCHAR(20) NULL DEFAULT NULL,
  `compte_organisme` VARCHAR(20) NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_cotisations_sociales_pays_ordre_index` (`pays_id`, `actif`, `ordre`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_cotisation_regime_exemptions` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `cotisation_sociale_id` BIGINT UNSIGNED NOT NULL,
  `regime_rattachement_id` BIGINT UNSIGNED NOT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_cotisation_regime_exemptions_unique` (`cotisation_sociale_id`, `regime_rattachement_id`),
  KEY `rh_cotisation_regime_exemptions_regime_index` (`regime_rattachement_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_cotisation_regime_exemptions`.`cotisation_sociale_id` `rh_cotisations_sociales`
-- nomme `rh_cotisation_regime_exemptions`.`regime_rattachement_id` `rh_regimes_rattachement`
CREATE TABLE `rh_quotients_familiaux` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `pays_id` BIGINT UNSIGNED NOT NULL,
  `situation_matrimoniale` VARCHAR(50) NOT NULL,
  `nombre_enfants` INT NOT NULL DEFAULT 0,
  `nombre_parts` DECIMAL(6,2) NOT NULL,
  `date_application` DATE NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_quotients_familiaux_pays_index` (`pays_id`, `situation_matrimoniale`, `nombre_enfants`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_credits_impot_famille` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `pays_id` BIGINT UNSIGNED NOT NULL,
  `nombre_parts` DECIMAL(6,2) NOT NULL,
  `montant_credit` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `date_application` DATE NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_credits_impot_famille_pays_index` (`pays_id`, `nombre_parts`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_prets` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `montant` DECIMAL(15,2) NOT NULL,
  `duree_mois` INT NOT NULL,
  `taux_interet` DECIMAL(8,4) NULL DEFAULT NULL,
  `date_demande` DATE NOT NULL,
  `date_validation` DATE NULL DEFAULT NULL,
  `valide_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_prets_employe_statut_index` (`employe_id`, `statut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_prets`.`valide_par_id` `users`
-- An instalment or advance remembers the payslip that took it, so a regenerated draft puts it back first.
CREATE TABLE `rh_echeances_pret` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `pret_id` BIGINT UNSIGNED NOT NULL,
  `numero_echeance` INT NOT NULL,
  `date_echeance` DATE NOT NULL,
  `montant` DECIMAL(15,2) NOT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'a_venir',
  `bulletin_paie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_echeances_pret_pret_numero_unique` (`pret_id`, `numero_echeance`),
  KEY `rh_echeances_pret_statut_date_index` (`statut`, `date_echeance`),
  KEY `rh_echeances_pret_bulletin_index` (`bulletin_paie_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TABLE `rh_avances` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `employe_id` BIGINT UNSIGNED NOT NULL,
  `montant` DECIMAL(15,2) NOT NULL,
  `date_demande` DATE NOT NULL,
  `date_validation` DATE NULL DEFAULT NULL,
  `valide_par_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'en_attente',
  `bulletin_paie_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_avances_employe_statut_index` (`employe_id`, `statut`),
  KEY `rh_avances_bulletin_index` (`bulletin_paie_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- nomme `rh_avances`.`valide_par_id` `users`
CREATE TABLE `rh_declarations_sociales` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `type` VARCHAR(10) NOT NULL,
  `periode` VARCHAR(7) NOT NULL,
  `nombre_bulletins` INT NOT NULL DEFAULT 0,
  `montant_salarial` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `montant_patronal` DECIMAL(15,2) NOT NULL DEFAULT 0,
  `statut` VARCHAR(20) NOT NULL DEFAULT 'declare',
  `date_declaration` DATETIME NULL DEFAULT NULL,
  `date_paiement` DATETIME NULL DEFAULT NULL,
  `reference_paiement` VARCHAR(255) NULL DEFAULT NULL,
  `user_id` BIGINT UNSIGNED NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `rh_declarations_sociales_type_periode_unique` (`type`, `periode`),
  KEY `rh_declarations_sociales_date_index` (`date_declaration`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- Legacy CNPS rates: edited in the payroll settings, read by no computation.
CREATE TABLE `rh_parametres_cnps` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `pays_id` BIGINT UNSIGNED NOT NULL,
  `plafond` DECIMAL(15,2) NULL DEFAULT NULL,
  `taux_employeur` DECIMAL(8,4) NOT NULL DEFAULT 0,
  `taux_employe` DECIMAL(8,4) NOT NULL DEFAULT 0,
  `taux_assurance` DECIMAL(8,4) NULL DEFAULT NULL,
  `taux_accident_travail` DECIMAL(8,4) NULL DEFAULT NULL,
  `date_application` DATE NULL DEFAULT NULL,
  `created_at` TIMESTAMP NULL DEFAULT NULL,
  `updated_at` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `rh_parametres_cnps_pays_index` (`pays_id`, `date_application`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
