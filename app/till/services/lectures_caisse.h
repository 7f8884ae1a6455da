#pragma once

// Reads of the till screen that no cart operation owns: held sales, the
// product picker, customers and payment means.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <QString>

struct VenteEnAttente {
    qint64 id = 0;
    QString numero;
    double total = 0;
    QString date;
    int lignes = 0;
};

struct ProduitTrouveCaisse {
    QString codeBarre;
    QString libelle;
    double prix = 0;
    double stock = 0;
    QString prixTexte;  // as stored, empty when NULL
    QString stockTexte; // as stored, "0" when NULL
};

struct ClientCaisse {
    qint64 id = 0;
    QString nom;
    QString codeClient;
};

struct MoyenPaiementCaisse {
    QString nom;
    QString code;
};

// The logged-in seller's held sales of the standard till, newest first.
QList<VenteEnAttente> listerVentesEnAttente(BaseDonnees& base);
// Its statement, to send with others, and what it reads.
std::pair<QString, QVariantMap> requeteVentesEnAttente(const UtilisateurActuel& vendeur);
QList<VenteEnAttente> lireVentesEnAttente(const Lignes& lignes);
// Active products with a barcode whose label or barcode holds the text ("%" and "_" dropped), by label, at most 60.
QList<ProduitTrouveCaisse> rechercherProduitsCaisse(BaseDonnees& base, const QString& texte);
// Why the search for `texte` finds nothing: the matching products that the till cannot sell (inactive, or without a
// barcode), or plain "Aucun produit trouvé".
QString raisonProduitIntrouvable(BaseDonnees& base, const QString& texte);
QList<ClientCaisse> listerClientsCaisse(BaseDonnees& base, const QString& texte);
// Active payment means, in their order then by name.
QList<MoyenPaiementCaisse> listerMoyensElectroniques(BaseDonnees& base);
