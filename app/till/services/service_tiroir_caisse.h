#pragma once

// The cash drawer hung on a receipt printer: opened on demand, each opening
// without a sale recorded in the audit journal before the pulse.

#include "core/donnees/base_donnees.h"
#include "core/session/stockage_securise.h"

#include <QByteArray>
#include <QString>
#include <optional>

class CanauxNatifs;

inline const QString cleImprimanteTiroir = QStringLiteral("tiroir_imprimante");
// ESC p: drawer pin 2, on 25 and off 250 units of 2 ms.
inline const QByteArray impulsionTiroir("\x1b\x70\x00\x19\xfa", 5);

// How raw bytes leave this workstation: on Windows through the host's
// spooler channel, elsewhere through CUPS (`programme` -o raw -d <printer>,
// the bytes on standard input).
struct OptionsImpressionBrute {
    CanauxNatifs* canaux = nullptr;
    QString programme = QStringLiteral("lp");
    int delaiMs = 10000;
};

// True when the printing system took the whole job. A program that cannot be
// started, or a job that outlives the limit, is an ErreurMetier.
bool envoyerImpressionBrute(const QString& imprimante, const QByteArray& octets, const OptionsImpressionBrute& options);

class ServiceTiroirCaisse {
public:
    ServiceTiroirCaisse(BaseDonnees& base, StockageSecurise& stockage, OptionsImpressionBrute options = {})
        : base_(base), stockage_(stockage), options_(std::move(options)) {}

    std::optional<QString> lireImprimante();
    // Trimmed; empty deletes the setting; over 200 characters or a NUL: "Nom d'imprimante invalide.".
    void enregistrerImprimante(const QString& nom);
    // Right ventes.tiroir, for the logged-in user. → "Tiroir-caisse ouvert."; the
    // audit row is committed before the pulse is sent.
    QString ouvrir();

private:
    BaseDonnees& base_;
    StockageSecurise& stockage_;
    OptionsImpressionBrute options_;
};
