#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;
class PileToasts;

enum class TypeToast { succes, erreur, avertissement, info };

// The dynamic property of a window's header band: toasts stack under it, so
// that its buttons stay reachable.
inline constexpr char proprieteBandeauHaut[] = "bandeauHaut";

QColor couleurTypeToast(TypeToast type);
int dureeParDefautMs(TypeToast type);

// The theme's error colour: the application property "couleurErreur" when the
// style sets one, else the default of the light theme.
QColor couleurErreurTheme();

// The toasts of every screen: one stack of at most five in the window that
// showed the latest one, at its top right unless a control or a text is there
// (then where it covers none). UI thread (calls from another thread
// are queued to it).
class GestionnaireToast : public QObject {
    Q_OBJECT
public:
    static constexpr int maxToasts = 5;
    static constexpr int delaiSurvolMs = 1000; // re-check of a toast under the pointer

    static GestionnaireToast& instance();

    // A blank text is dropped; the same text and kind already on screen only
    // restarts that toast's timer.
    void afficher(QWidget* overlay, const QString& texte, TypeToast type, std::optional<int> dureeMs = std::nullopt);

    struct Apercu {
        QString message;
        TypeToast type;
        int dureeMs;
    };
    QList<Apercu> toasts() const; // oldest first
    void toutFermer();

    struct Entree;

private:
    GestionnaireToast() = default;
    void retirer(Entree* entree);
    // A toast stays while the pointer is over it.
    bool sousPointeur(const Entree* entree) const;
    void redessiner(QWidget* overlay);
    friend class VueToast;

    QList<std::shared_ptr<Entree>> toasts_;
    QPointer<PileToasts> pile_;
};

// A message as screens describe it: a text, an optional background colour and
// a duration (4 s, the usual default, means the kind's own duration).
struct DescriptionMessage {
    static constexpr int dureeStandardMs = 4000;
    QString texte{};
    std::optional<QColor> fond{};
    int dureeMs = dureeStandardMs;
};

// The toast messenger of one screen: its window and the theme's error colour.
// Take it before asynchronous work so the outcome can be shown afterwards.
class MessagerToast {
public:
    static MessagerToast depuisContexte(QWidget* ecran);

    // Kind from the colour: none is a success, the error colour or a clear red
    // an error, any other colour a warning. 4 s gives the kind's duration, more
    // than 10 s is cut to 10 s. The text passes through traduire.
    void afficher(const DescriptionMessage& description) const;
    QColor couleurErreur() const { return erreur_; }

private:
    QPointer<QWidget> overlay_;
    QColor erreur_;
};

TypeToast typeToastDepuisCouleur(const std::optional<QColor>& fond, const QColor& couleurErreur);

// The helpers of screens; nothing once the screen is gone.
void afficherMessage(QWidget* ecran, const QString& texte, bool erreur = false);     // 6 s
void afficherMessageLong(QWidget* ecran, const QString& texte, bool erreur = false); // 8 s
void afficherMessageEcranLong(QWidget* ecran, const QString& texte, bool erreur = false); // 7 s
// A screen's short outcome at the toast kind's own duration.
void afficherMessageEcran(QWidget* ecran, const QString& texte, bool erreur = false);
// The message alone without details; with details, the message and one line per
// detail in one error toast.
void afficherErreursValidation(QWidget* ecran, const QString& message, const QStringList& details);
