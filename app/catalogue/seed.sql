-- Counters of the catalogue numbers (products, categories, promotions).
INSERT INTO compteurs_catalogue (cle, valeur) SELECT t.cle, 0 FROM (SELECT 'produit' AS cle UNION ALL SELECT 'categorie' UNION ALL SELECT 'promotion') AS t WHERE NOT EXISTS (SELECT 1 FROM compteurs_catalogue c WHERE c.cle = t.cle);
