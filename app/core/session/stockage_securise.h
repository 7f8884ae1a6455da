#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <optional>

// The workstation's secure key-value store. Calls block; a failure throws.
class StockageSecurise {
public:
    virtual ~StockageSecurise() = default;
    virtual std::optional<QString> lire(const QString& cle) = 0;
    virtual void ecrire(const QString& cle, const QString& valeur) = 0;
    virtual void supprimer(const QString& cle) = 0;
    // True when values go to the owner-only file because no keyring answers.
    virtual bool enRepli() const { return false; }
};

// In-memory store, for tests.
class StockageMemoire : public StockageSecurise {
public:
    std::optional<QString> lire(const QString& cle) override;
    void ecrire(const QString& cle, const QString& valeur) override;
    void supprimer(const QString& cle) override;

private:
    QMutex mutex_;
    QHash<QString, QString> valeurs_;
};

// The user's keyring (Credential Manager on Windows, Secret Service on Linux).
// When no keyring answers, values go to a file readable by its owner only in
// the user's configuration folder; `enRepli` then turns true.
class StockageTrousseau : public StockageSecurise {
public:
    explicit StockageTrousseau(QString service = QStringLiteral("Corvelle"));
    std::optional<QString> lire(const QString& cle) override;
    void ecrire(const QString& cle, const QString& valeur) override;
    void supprimer(const QString& cle) override;

    bool enRepli() const override;
    static QString cheminFichierRepli();

private:
    QHash<QString, QString> lireFichier() const;
    void ecrireFichier(const QHash<QString, QString>& valeurs) const;

    QString service_;
    mutable QMutex mutex_;
    bool repli_ = false;
};
