#pragma once

// Settings of the phone scanner of this workstation: switch, addresses, token.

#include "kit/composants/dialogue_alerte.h"

class QCheckBox;
class QLabel;
class StockageSecurise;
class ServiceScannerDistant;

class EcranScannerDistant : public DialogueAlerte {
    Q_OBJECT
public:
    EcranScannerDistant(StockageSecurise& stockage, QWidget* parent = nullptr);
    void basculer(bool actif);
    void regenererJeton();
    // "http://a:port   ou   http://b:port", or "(aucune carte réseau)".
    static QString texteAdresses(const QStringList& adresses, int port);

private:
    void afficher();
    ServiceScannerDistant& service_;
    QString jeton_;
    QStringList adresses_;
    int port_ = 8765;
    QString erreur_;
    QCheckBox* interrupteur_;
    QLabel* etat_;
    QLabel* texteErreur_;
    QLabel* adresse_;
    QLabel* texteJeton_;
};
