/*
 * Declares the screen whose state is the chosen month, the loaded payslips, the ticked ids and the
 * last read error. A read produces a Lecture, its content is moved into these members, and
 * construireContenu builds the page from them.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/paie/service_bulletins.h"
#include "kit/documents/tableau_export.h"

#include <QPointer>
#include <QPushButton>
#include <memory>

// The payroll officer's page: the month's payslips, their generation,
// validation, signing, printing and payments.
class EcranBulletins : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranBulletins(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const QList<ResumeBulletin>& bulletins() const { return liste_; }
    const QList<qint64>& selection() const { return selection_; }
    const std::optional<QString>& erreurPeriode() const { return erreurPeriode_; }
    void definirPeriode(const QString& periode) { periode_->definir(periode); }
    void basculerSelection(qint64 id, bool coche);
    void lancerGenerationMois();
    void ouvrirPaiementSalaire(const ResumeBulletin& b);
    void afficherDetailBulletin(qint64 id);
    // Shows the payslips' PDF in the print preview under `nomFichier`.
    void imprimerBulletins(const QList<ResumeBulletin>& bulletins, const QString& titre, const QString& nomFichier);
    TableauExport exporterBulletinsPeriode() const;

protected:
    QWidget* construireContenu() override;

private:
    // A read fills one of the two: liste on success, erreur on failure.
    struct Lecture {
        std::optional<QList<ResumeBulletin>> liste;
        std::optional<QString> erreur;
    };
    BaseDonnees& base_;
    ServiceBulletins service_;
    // Shared with the read and with the month field's closure, which hold it without needing the
    // screen.
    std::shared_ptr<ValeurPartagee<QString>> periode_ = std::make_shared<ValeurPartagee<QString>>();
    QList<ResumeBulletin> liste_;
    // Ids of the ticked payslips, in ticking order, without duplicates.
    QList<qint64> selection_;
    std::optional<QString> erreurPeriode_;
    // QPointer turns null when Qt destroys a button, so testing it is enough before use.
    QPointer<QPushButton> validerSelection_, imprimerSelection_, signerSelection_;
};
