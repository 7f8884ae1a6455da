/*
 * Builds the form that points the workstation at a database, with the card, logo and error-line
 * helpers it is made of. A submit reads the fields on the UI thread, refuses bad input there, then
 * connects and saves on a worker thread; the outcome comes back to the UI thread as a callback or
 * an error text. One busy flag guards the whole trip, so a second submit or a cancel during it
 * does nothing. When the form is used to change database, definirChangement must be called before
 * the first submit, as the worker takes its copy of that callback at submit time.
 */
#include "core/ecrans/formulaire_connexion_base.h"

#include "core/ecrans/assets.h"
#include "core/donnees/async.h"
#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/ecrans/indicateur_occupation.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/stockage_securise.h"
#include "core/langue/traduction.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <limits>
#include <stdexcept>


// Takes over the page's layout, so the page must not have one yet. The card comes back without a
// layout of its own, and Qt's parent chain owns everything created here.
QWidget* creerPageCarte(QWidget* page, int largeurMax)
{
    auto* mise = new QVBoxLayout(page);
    mise->setContentsMargins(0, 0, 0, 0);
    auto* defilement = new QScrollArea(page);
    // Lets the background grow with the window; without it the stretches around the card would
    // have no spare room to share and the card would not be centred.
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    mise->addWidget(defilement);
    auto* fond = new QWidget(defilement);
    auto* centre = new QVBoxLayout(fond);
    centre->setContentsMargins(24, 24, 24, 24);
    auto* carte = new QFrame(fond);
    carte->setObjectName(QStringLiteral("carte"));
    carte->setProperty("role", QStringLiteral("carte"));
    carte->setFixedWidth(largeurMax); // a narrower window scrolls
    // In a row of its own, so that its wrapped texts get their height for the card's width.
    auto* rangee = new QHBoxLayout();
    rangee->addStretch(1);
    rangee->addWidget(carte);
    rangee->addStretch(1);
    centre->addStretch(1);
    centre->addLayout(rangee);
    centre->addStretch(1);
    defilement->setWidget(fond);
    return carte;
}

QWidget* creerLogo(QWidget* parent, int hauteur)
{
    auto* logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap image(cheminAsset(QStringLiteral("assets/images/logo_corvelle.png")));
    if (!image.isNull()) {
        // Scaled to physical pixels, then tagged with the ratio so that the logical size is
        // unchanged: a height of 64 on a screen of ratio 2 gives a 128-pixel image drawn 64 high,
        // sharp rather than enlarged.
        const qreal echelle = parent ? parent->devicePixelRatioF() : 1.0;
        QPixmap reduite = image.scaledToHeight(int(hauteur * echelle), Qt::SmoothTransformation);
        reduite.setDevicePixelRatio(echelle);
        logo->setPixmap(reduite);
        logo->setFixedHeight(hauteur);
    } else {
        logo->hide();
    }
    return logo;
}

QLabel* creerLigneErreur(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("erreur"));
    l->setProperty("role", QStringLiteral("erreur"));
    l->setWordWrap(true);
    // Lets the user copy the server's message, for instance to pass it on.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette p = l->palette();
    // The colour is read once, here; a later change of the theme's error colour does not reach an
    // existing line.
    p.setColor(QPalette::WindowText, couleurErreurTheme());
    l->setPalette(p);
    l->hide();
    return l;
}

namespace {

// Adds a label and its input to the card and returns the input, which the card owns. The label is
// translated here, so callers pass the French source text; `nom` is the object name.
QLineEdit* champ(QWidget* carte, QVBoxLayout* mise, const QString& libelle, const QString& nom, const QString& texte)
{
    auto* l = new QLabel(traduire(libelle), carte);
    auto* saisie = new QLineEdit(texte, carte);
    saisie->setObjectName(nom);
    l->setBuddy(saisie);
    mise->addWidget(l);
    mise->addWidget(saisie);
    mise->addSpacing(6);
    return saisie;
}

} // namespace

// Without saved settings the fields start from the defaults of ParametresConnexion. The store and
// the database are kept by reference and must outlive the form and any attempt still running.
FormulaireConnexionBase::FormulaireConnexionBase(StockageSecurise& stockage, BaseDonnees& base,
                                                 std::function<void()> apresEnregistrement,
                                                 const std::optional<ParametresConnexion>& parametres,
                                                 const std::optional<QString>& erreur, QWidget* parent)
    : QWidget(parent), stockage_(stockage), base_(base), apresEnregistrement_(std::move(apresEnregistrement)),
      initiaux_(parametres.value_or(ParametresConnexion()))
{
    setObjectName(QStringLiteral("formulaireConnexionBase"));
    const ParametresConnexion p = parametres.value_or(ParametresConnexion());

    QWidget* carte = creerPageCarte(this, 460);
    auto* mise = new QVBoxLayout(carte);
    mise->setContentsMargins(28, 24, 28, 24);
    mise->setSpacing(4);
    mise->addWidget(creerLogo(carte, 64));
    auto* titre = new QLabel(traduire(QStringLiteral("Connexion à la base Corvelle")), carte);
    titre->setProperty("role", QStringLiteral("titre"));
    titre->setAlignment(Qt::AlignCenter);
    titre->setWordWrap(true);
    mise->addWidget(titre);
    auto* avis = new QLabel(traduire(QStringLiteral("Utilisez un compte MySQL dédié, aux droits limités à la base Corvelle (jamais « root »). "
                                           "Les paramètres sont enregistrés chiffrés sur ce poste.")),
                            carte);
    avis->setProperty("role", QStringLiteral("secondaire"));
    avis->setWordWrap(true);
    mise->addWidget(avis);
    // Without a keyring the store falls back to a file of the user's own.
    if (stockage.enRepli()) {
        auto* repli = new QLabel(traduire(QStringLiteral("Aucun trousseau sécurisé ne répond sur ce poste : les paramètres sont "
                                                "enregistrés dans un fichier de votre dossier de configuration, lisible "
                                                "par vous seul.")),
                                 carte);
        repli->setObjectName(QStringLiteral("avisRepli"));
        repli->setProperty("role", QStringLiteral("secondaire"));
        repli->setWordWrap(true);
        mise->addWidget(repli);
    }
    mise->addSpacing(10);

    serveur_ = champ(carte, mise, QStringLiteral("Serveur MySQL"), QStringLiteral("serveur"), p.host);
    port_ = champ(carte, mise, QStringLiteral("Port"), QStringLiteral("port"), QString::number(p.port));
    baseDeDonnees_ = champ(carte, mise, QStringLiteral("Base de données"), QStringLiteral("base"), p.database);
    utilisateur_ = champ(carte, mise, QStringLiteral("Utilisateur MySQL"), QStringLiteral("utilisateur"), p.user);
    motDePasse_ = champ(carte, mise, QStringLiteral("Mot de passe"), QStringLiteral("motDePasse"), p.password);
    motDePasse_->setEchoMode(QLineEdit::Password);
    secure_ = new QCheckBox(traduire(QStringLiteral("Connexion chiffrée (TLS)")), carte);
    secure_->setObjectName(QStringLiteral("secure"));
    secure_->setChecked(p.secure);
    mise->addWidget(secure_);
    mise->addSpacing(6);
    // Without either, the server's certificate is checked against the system's authorities.
    fichierCa_ = champ(carte, mise, QStringLiteral("Autorité de certification du serveur (fichier PEM, facultatif)"),
                       QStringLiteral("fichierCa"), p.fichierCa);
    empreinte_ = champ(carte, mise, QStringLiteral("Empreinte SHA-1 du certificat du serveur (facultatif)"),
                       QStringLiteral("empreinteCertificat"), p.empreinteCertificat);
    // The two certificate fields only count with TLS. Disabling them keeps their text, so ticking
    // the box again brings back what was typed.
    auto suivreTls = [this](bool tls) {
        fichierCa_->setEnabled(tls);
        empreinte_->setEnabled(tls);
    };
    // Called once by hand, because the box was set before the connection below exists and toggled
    // only reports later changes.
    suivreTls(p.secure);
    connect(secure_, &QCheckBox::toggled, this, suivreTls);

    erreur_ = creerLigneErreur(carte);
    mise->addWidget(erreur_);
    bouton_ = new BoutonOccupe(traduire(QStringLiteral("Tester et enregistrer")), carte);
    bouton_->setObjectName(QStringLiteral("testerEtEnregistrer"));
    bouton_->setProperty("role", QStringLiteral("plein"));
    bouton_->setDefault(true);
    mise->addSpacing(6);
    mise->addWidget(bouton_);
    annuler_ = new QPushButton(traduire(QStringLiteral("Annuler")), carte);
    annuler_->setObjectName(QStringLiteral("annuler"));
    annuler_->setProperty("role", QStringLiteral("texte"));
    // Stays hidden in the first set-up, where there is no page to go back to; definirChangement
    // reveals it.
    annuler_->hide();
    mise->addWidget(annuler_);
    connect(bouton_, &QPushButton::clicked, this, &FormulaireConnexionBase::testerEtEnregistrerConnexion);
    // Enter in a text field submits like the button does, which is why the submit method checks
    // the busy flag itself.
    for (QLineEdit* e : {serveur_, port_, baseDeDonnees_, utilisateur_, motDePasse_, fichierCa_, empreinte_})
        connect(e, &QLineEdit::returnPressed, this, &FormulaireConnexionBase::testerEtEnregistrerConnexion);

    definirErreur(erreur);
    setFocusProxy(serveur_);
}

// Call it at most once per form: each call adds a click connection, so a second one would run both
// cancel callbacks. An empty `annuler` leaves the button hidden.
void FormulaireConnexionBase::definirChangement(std::function<void()> annuler, std::function<void()> avantRemplacement)
{
    avantRemplacement_ = std::move(avantRemplacement);
    annuler_->setVisible(bool(annuler));
    connect(annuler_, &QPushButton::clicked, this, [this, annuler = std::move(annuler)] {
        // No way out while an attempt runs, since the worker may already be replacing the pool and
        // the stored settings.
        if (!occupe_ && annuler)
            annuler();
    });
}

// Rethrows the exception to learn its type: a database error gives its code, another kind leaves 0
// and so no cause. Code 1045, for example, gives "Accès refusé pour cet utilisateur." on the first
// line and the raw text after "Détail : " on the second.
QString texteErreurConnexion(std::exception_ptr erreur)
{
    unsigned code = 0;
    try {
        std::rethrow_exception(erreur);
    } catch (const ErreurBaseDonnees& e) {
        code = e.code();
    } catch (...) {
    }
    const QString detail = texteBrutErreur(erreur);
    QString cause;
    // MySQL numbers: those in the 1000s come from the server, those in the 2000s from the client
    // library before or during the exchange.
    switch (code) {
    case 1045: cause = QStringLiteral("Accès refusé pour cet utilisateur."); break;
    case 1044: cause = QStringLiteral("Accès refusé à cette base pour cet utilisateur."); break;
    case 1049: cause = QStringLiteral("Base de données inconnue."); break;
    case 1130: cause = QStringLiteral("Ce poste n'est pas autorisé sur le serveur."); break;
    case 2002:
    case 2003: cause = QStringLiteral("Le serveur ne répond pas à cette adresse."); break;
    case 2005: cause = QStringLiteral("Serveur introuvable."); break;
    case 2006:
    case 2013: cause = QStringLiteral("La connexion a été interrompue par le serveur."); break;
    case 2026: cause = QStringLiteral("Échec de la connexion chiffrée."); break;
    default: break;
    }
    // A TLS failure can arrive under a code not listed above; its text then gives it away. A cause
    // already found is kept.
    if (cause.isEmpty() && detail.contains(QStringLiteral("TLS/SSL"), Qt::CaseInsensitive))
        cause = QStringLiteral("Échec de la connexion chiffrée.");
    // With no known cause the raw text stands alone, without the "Détail" prefix.
    if (cause.isEmpty())
        return detail;
    return traduire(cause) + QLatin1Char('\n') + traduire(QStringLiteral("Détail : ")) + detail;
}

// No value clears and hides the line, so the card takes no room for it.
void FormulaireConnexionBase::definirErreur(const std::optional<QString>& erreur)
{
    erreur_->setText(erreur.value_or(QString()));
    erreur_->setVisible(erreur.has_value());
}

void FormulaireConnexionBase::definirOccupe(bool occupe)
{
    occupe_ = occupe;
    bouton_->definirOccupe(occupe);
}

// Runs on the UI thread up to executerAsync. Each early return leaves the form idle, with the
// database and the store untouched.
void FormulaireConnexionBase::testerEtEnregistrerConnexion()
{
    if (occupe_)
        return;
    const std::optional<qint64> port = entierOuNull(port_->text().trimmed());
    const QString utilisateur = utilisateur_->text().trimmed();
    // The range check protects the narrowing to int below: 4294970602 would otherwise wrap round
    // to 3306 and pass for a valid port.
    if (!port || *port < std::numeric_limits<int>::min() || *port > std::numeric_limits<int>::max() || utilisateur.isEmpty()) {
        definirErreur(traduire(QStringLiteral("Renseignez au minimum le port et l'utilisateur.")));
        return;
    }
    // The time-outs, which the form does not show, are kept.
    ParametresConnexion p = initiaux_;
    p.host = serveur_->text().trimmed();
    p.port = int(*port);
    p.database = baseDeDonnees_->text().trimmed();
    p.user = utilisateur;
    // Not trimmed, unlike the other fields: spaces at either end may belong to the password.
    p.password = motDePasse_->text();
    p.secure = secure_->isChecked();
    p.fichierCa = fichierCa_->text().trimmed();
    p.empreinteCertificat = empreinte_->text().trimmed();
    try {
        // Called only for the exception it throws on a malformed fingerprint; the result is
        // dropped. Skipped without TLS, so that a bad text in a disabled field does not block the
        // user.
        if (p.secure)
            p.empreinteNormalisee();
    } catch (const std::invalid_argument& e) {
        definirErreur(QString::fromUtf8(e.what()));
        empreinte_->setFocus();
        return;
    }
    definirOccupe(true);
    definirErreur(std::nullopt);

    // The worker captures copies of the settings and of the callback, and never `this`, so it
    // reads no widget from another thread. An exception in it skips its remaining steps and
    // arrives in the last callback.
    executerAsync(
        this,
        [&base = base_, &stockage = stockage_, p, avant = avantRemplacement_] {
            // In a change of database, a failed trial throws here, before `avant` has touched
            // anything. In a first set-up there is no trial: the connection below is itself the
            // test.
            if (avant) {
                // The connection in use stays until the new one is known to work.
                BaseDonnees essai;
                essai.connecter(p);
                essai.deconnecter();
                avant();
            }
            base.connecter(p);
            // Saved last, so settings that fail to connect never overwrite the stored ones.
            enregistrerParametresConnexion(stockage, p);
        },
        [this] {
            // The gate then takes over and drops this form.
            QPointer<FormulaireConnexionBase> garde(this);
            if (apresEnregistrement_)
                apresEnregistrement_();
            // The callback may have destroyed the form; touching a member without this check would
            // then use freed memory.
            if (garde)
                definirOccupe(false);
        },
        [this](std::exception_ptr e) {
            // The form becomes usable again with the typed values still in place, ready to be
            // corrected.
            definirErreur(traduire(QStringLiteral("Connexion impossible : ")) + texteErreurConnexion(e));
            definirOccupe(false);
        });
}
