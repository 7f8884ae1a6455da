#pragma once

#include "noyau/moteur_vue.h"

#include <QString>

// The four native plugins: channel names and registration functions.

// "lire" {cle} → text or null; "ecrire" {cle, valeur}; "supprimer" {cle};
// "enRepli" → whether values go to the owner-only file instead of the keyring.
inline const QString canalStockageSecurise = QStringLiteral("corvelle/stockage_securise");
// "imprimantes" → list of {nom, description, emplacement, parDefaut};
// "apercu" {document, nom} → printed; "imprimer" {document, nom, imprimante?}
// → printed; "partager" {document, nom} → path of the saved copy or null.
inline const QString canalImpressionPdf = QStringLiteral("corvelle/impression_pdf");
// "ecrans" → list of screens; "ecranPrincipal" → the primary screen:
// {nom, x, y, largeur, hauteur, zoneUtile {x, y, largeur, hauteur},
// ratioPixels, dpi, principal}.
inline const QString canalInformationsEcran = QStringLiteral("corvelle/informations_ecran");
// "initialiser"; "estPleinEcran" → boolean; "pleinEcran" {actif}.
inline const QString canalGestionFenetre = QStringLiteral("corvelle/fenetre");

void enregistrerGreffonStockageSecurise(RegistraireGreffon* registraire);
void enregistrerGreffonImpressionPdf(RegistraireGreffon* registraire);
void enregistrerGreffonInformationsEcran(RegistraireGreffon* registraire);
void enregistrerGreffonGestionFenetre(RegistraireGreffon* registraire);
