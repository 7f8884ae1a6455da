#pragma once

// The financial statements written to files: the Word document, the workbook
// with one sheet per section and the tax authority's EDI XML.

#include "accounting/services/service_etats_financiers.h"
#include "core/donnees/base_donnees.h"
#include "kit/documents/tableau_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// A database value made safe inside a file name: letters, digits, ".", "_"
// and "-" kept, anything else and two dots in a row become "_".
QString segmentNomFichier(const QString& texte);
// "etat-financier-<model>-<end>.docx|xlsx", or "<code_dgi>-<year>-<ncc|sans-ncc>-JJMMAAAA-HHMMSS.xml".
QString nomFichierEtats(const DossierEtatsFinanciers& dossier, const QString& format, const QDateTime& moment);

// The parts of an Office package, zipped in order.
QByteArray empaqueterOffice(const QList<QPair<QString, QString>>& parties);
QString paragrapheDocx(const QString& texte, bool garderAvecSuivant = false, int taille = 20, bool gras = false,
                       const QString& couleur = {}, bool italique = false, bool aDroite = false);
QString documentDocx(const DossierEtatsFinanciers& dossier, const QDateTime& moment);
QByteArray genererDocx(const DossierEtatsFinanciers& dossier, const QDateTime& moment = QDateTime::currentDateTime());
QList<QPair<QString, QString>> partiesXlsx(const DossierEtatsFinanciers& dossier);
QByteArray genererXlsx(const DossierEtatsFinanciers& dossier);
// Refused without a code_dgi.
QString genererXmlEdiDgi(const DossierEtatsFinanciers& dossier);

// Needs comptabilite.view. Prepares the package of the model and fiscal year,
// writes the format ("docx", "xlsx", "xml") into `dossier` (empty: the
// Downloads folder) without replacing any file, and returns the path.
QString exporterEtatsFinanciers(BaseDonnees& base, const QString& format, const QString& modele, const QString& exercice,
                                const QString& dossier = {});
