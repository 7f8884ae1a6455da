-- The reference codes the project and task services rely on.
INSERT IGNORE INTO `projet_statuts` (`code`, `libelle`, `ordre`, `est_final`, `actif`, `created_at`, `updated_at`) VALUES
  ('planifie', 'Planifié', 1, 0, 1, NOW(), NOW()), ('en_cours', 'En cours', 2, 0, 1, NOW(), NOW()),
  ('termine', 'Terminé', 3, 1, 1, NOW(), NOW());
INSERT IGNORE INTO `projet_depense_statuts` (`code`, `libelle`, `ordre`, `actif`, `created_at`, `updated_at`) VALUES
  ('engagee', 'Engagée', 1, 1, NOW(), NOW()), ('realisee', 'Réalisée', 2, 1, NOW(), NOW());
INSERT IGNORE INTO `projet_reunion_action_statuts` (`code`, `libelle`, `ordre`, `actif`, `created_at`, `updated_at`) VALUES
  ('a_faire', 'À faire', 1, 1, NOW(), NOW()), ('convertie_en_tache', 'Convertie en tâche', 2, 1, NOW(), NOW());
INSERT IGNORE INTO `tache_priorites` (`code`, `libelle`, `ordre`, `niveau`, `actif`, `created_at`, `updated_at`) VALUES
  ('basse', 'Basse', 1, 1, 1, NOW(), NOW()), ('moyenne', 'Moyenne', 2, 2, 1, NOW(), NOW()), ('haute', 'Haute', 3, 3, 1, NOW(), NOW());
INSERT IGNORE INTO `tache_difficultes` (`code`, `libelle`, `ordre`, `niveau`, `coefficient`, `actif`, `created_at`, `updated_at`) VALUES
  ('facile', 'Facile', 1, 1, 1.00, 1, NOW(), NOW()), ('moyenne', 'Moyenne', 2, 2, 1.50, 1, NOW(), NOW()),
  ('difficile', 'Difficile', 3, 3, 2.00, 1, NOW(), NOW());
INSERT IGNORE INTO `tache_statuts` (`code`, `libelle`, `ordre`, `est_final`, `actif`, `created_at`, `updated_at`) VALUES
  ('a_faire', 'À faire', 1, 0, 1, NOW(), NOW()), ('en_cours', 'En cours', 2, 0, 1, NOW(), NOW()),
  ('terminee', 'Terminée', 3, 1, 1, NOW(), NOW());
