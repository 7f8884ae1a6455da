-- The matricule counter row.
INSERT IGNORE INTO `rh_compteur_matricule` (`id`, `dernier`) VALUES (1, 0);
