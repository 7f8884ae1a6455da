/*
 * Declares the widget that keeps past sales in ventes_ beside the list, footer and check box that
 * go with them. The methods that act on one sale take the VenteHistorique itself, and
 * dialogueOuvert hands a dialog to whoever listens. The database, the storage and the FNE
 * transport can be passed in through the second constructor.
 */
#pragma once

#include "sales/services/service_historique_ventes.h"
#include "till/fne/service_fne.h"

#include <QWidget>
#include <functional>
#include <memory>

class DialogueAlerte;
class ListeStandard;
class PiedPages;
class QCheckBox;
class StockageSecurise;

// Every validated sale, newest first, 20 a page: lines, e-invoice
// certification by hand, receipt reprint and cancellation.
class EcranVentes : public QWidget {
    Q_OBJECT
public:
    explicit EcranVentes(QWidget* parent = nullptr);
    // `envoi`: the FNE transport (tests give one bound to their local server).
    EcranVentes(BaseDonnees& base, StockageSecurise* stockage, QWidget* parent = nullptr, EnvoiJsonFne envoi = {});

    void charger();
    void confirmerAnnulation(const VenteHistorique& vente);
    void ouvrirDetail(const VenteHistorique& vente);
    void ouvrirCertification(const VenteHistorique& vente);
    void reimprimerRecu(const VenteHistorique& vente);

    ListeStandard* liste() const { return liste_; }
    PiedPages* pied() const { return pied_; }
    QCheckBox* inclureAnnulees() const { return annulees_; }
    // Gives the screen's own list, not a copy.
    const QList<VenteHistorique>& ventes() const { return ventes_; }

Q_SIGNALS:
    void charge();
    void dialogueOuvert(DialogueAlerte* dialogue);
    void certificationTerminee();

private:
    void certifierManuellement(const VenteHistorique& vente, DialogueAlerte* dialogue,
                               std::shared_ptr<std::function<void()>> recharger);
    ServiceFne service_fne() const;

    // Held by reference, so the database must outlive the screen.
    BaseDonnees& base_;
    StockageSecurise* stockage_;
    EnvoiJsonFne envoi_;
    QList<VenteHistorique> ventes_;
    ListeStandard* liste_;
    PiedPages* pied_;
    QCheckBox* annulees_;
};
