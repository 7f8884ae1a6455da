#include "kit/composants/onglet_parametres.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/liste_paginee.h"
#include "kit/code_libelle.h"

#include <QStackedWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QShowEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Puts the cursor in the field the first time it is shown (after the dialog
// or tab has taken the focus for itself).
class FocusInitial : public QObject {
public:
    explicit FocusInitial(QWidget* champ) : QObject(champ), champ_(champ) { champ->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet == champ_ && evenement->type() == QEvent::Show) {
            champ_->removeEventFilter(this);
            QWidget* champ = champ_;
            QTimer::singleShot(0, champ, [champ] { champ->setFocus(Qt::OtherFocusReason); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget* champ_;
};

QLabel* libelleChamp(const QString& texte, QWidget* parent)
{
    // One line: a wrapped label would overlap its field in rows of fields.
    auto* l = new QLabel(texte, parent);
    definirRoleTexte(l, "secondaire");
    return l;
}

} // namespace

// --- Form elements ---

ChampSaisie::ChampSaisie(const QString& libelle, const QString& texte, OptionsChamp options, QWidget* parent)
    : QWidget(parent)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    libelle_ = libelleChamp(traduire(libelle), this);
    colonne->addWidget(libelle_);
    QWidget* saisie = nullptr;
    if (options.lignes > 1) {
        zone_ = new QPlainTextEdit(texte, this);
        zone_->setTabChangesFocus(true);
        const QFontMetrics fm(zone_->font());
        const int marges = int(zone_->document()->documentMargin() * 2) + zone_->frameWidth() * 2 + 10;
        zone_->setFixedHeight(fm.lineSpacing() * options.lignes + marges);
        saisie = zone_;
    } else {
        ligne_ = new QLineEdit(texte, this);
        saisie = ligne_;
    }
    libelle_->setBuddy(saisie);
    colonne->addWidget(saisie);
    message_ = messageRefus(this);
    colonne->addWidget(message_);
    const NatureChamp nature = !options.numerique ? NatureChamp::Texte
        : options.entier                          ? NatureChamp::Entier
                                                  : NatureChamp::Decimal;
    declarerChamp(saisie,
                  {.nom = nomDepuisLibelle(libelle_->text()), .requis = libelle.contains(QStringLiteral(" *")),
                   .colonne = options.colonne, .nature = nature},
                  message_);
    setFocusProxy(saisie);
    if (options.focus)
        new FocusInitial(saisie);
}

QString ChampSaisie::texte() const { return ligne_ ? ligne_->text() : zone_->toPlainText(); }

void ChampSaisie::definirTexte(const QString& texte)
{
    if (ligne_)
        ligne_->setText(texte);
    else
        zone_->setPlainText(texte);
}

QString ChampSaisie::libelle() const { return libelle_->text(); }

void ChampSaisie::definirLibelle(const QString& libelle) { libelle_->setText(traduire(libelle)); }

QWidget* ChampSaisie::saisie() const
{
    return ligne_ ? static_cast<QWidget*>(ligne_) : static_cast<QWidget*>(zone_);
}

ChampSaisie* champSaisie(const QString& libelle, const QString& texte, OptionsChamp options)
{
    return new ChampSaisie(libelle, texte, options);
}

ChoixSaisie::ChoixSaisie(const QString& libelle, const QList<CodeLibelle>& elements,
                         const std::optional<QString>& courant, QWidget* parent)
    : QWidget(parent)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    auto* l = libelleChamp(traduire(libelle), this);
    colonne->addWidget(l);
    liste_ = new QComboBox(this);
    int index = -1;
    for (const CodeLibelle& e : elements) {
        if (courant && e.code == *courant && index < 0)
            index = liste_->count();
        liste_->addItem(traduire(e.libelle), e.code);
    }
    liste_->setCurrentIndex(index);
    l->setBuddy(liste_);
    colonne->addWidget(liste_);
    message_ = messageRefus(this);
    colonne->addWidget(message_);
    libelle_ = libelle;
    definirSiAucunChoix({});
    setFocusProxy(liste_);
}

void ChoixSaisie::definirSiAucunChoix(const QString& texte)
{
    declarerChamp(liste_,
                  {.nom = nomDepuisLibelle(traduire(libelle_)), .requis = libelle_.contains(QStringLiteral(" *")),
                   .siAucunChoix = texte},
                  message_);
}

void ChoixSaisie::siChoisi(std::function<void(const QString&)> action)
{
    connect(liste_, &QComboBox::activated, this,
            [this, action = std::move(action)](int index) { action(liste_->itemData(index).toString()); });
}

QCheckBox* interrupteur(const QString& libelle, bool coche, std::function<void(bool)> change)
{
    auto* c = new QCheckBox(traduire(libelle));
    c->setChecked(coche);
    if (change)
        QObject::connect(c, &QCheckBox::toggled, c, std::move(change));
    return c;
}

QWidget* rangee(const QList<QWidget*>& elements, const QList<int>& parts)
{
    auto* r = new QWidget();
    auto* ligne = new QHBoxLayout(r);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(12);
    for (qsizetype i = 0; i < elements.size(); ++i)
        ligne->addWidget(elements.at(i), parts.value(i, 1), Qt::AlignTop);
    return r;
}

QPushButton* bouton(const QString& texte, RoleBouton role, std::function<void()> action, const QIcon& icone)
{
    auto* b = new QPushButton(icone, traduire(texte));
    definirRoleBouton(b, role);
    b->setAutoDefault(false);
    if (action)
        QObject::connect(b, &QPushButton::clicked, b, std::move(action));
    return b;
}

QToolButton* boutonIcone(const QIcon& icone, const QString& infoBulle, std::function<void()> action)
{
    auto* b = new QToolButton();
    b->setIcon(icone);
    b->setIconSize(QSize(20, 20));
    b->setToolTip(traduire(infoBulle));
    b->setAccessibleName(traduire(infoBulle));
    b->setAutoRaise(true);
    if (action)
        QObject::connect(b, &QToolButton::clicked, b, std::move(action));
    return b;
}

QWidget* enteteListe(const QString& texte, QWidget* boutonDroite)
{
    auto* entete = new QWidget();
    auto* ligne = new QHBoxLayout(entete);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(12);
    auto* t = new QLabel(traduire(texte), entete);
    t->setWordWrap(true);
    definirRoleTexte(t, "secondaire");
    ligne->addWidget(t, 1);
    if (boutonDroite)
        ligne->addWidget(boutonDroite, 0, Qt::AlignRight | Qt::AlignVCenter);
    return entete;
}

QWidget* iconeTete(const QIcon& icone)
{
    auto* l = new QLabel();
    l->setPixmap(icone.pixmap(QSize(22, 22)));
    l->setFixedSize(26, 26);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QFrame* ligneReglage(QWidget* tete, const QString& titre, const QString& sousTitre, const QList<QWidget*>& actions,
                     bool barre)
{
    auto* cadre = new QFrame();
    cadre->setProperty("role", QStringLiteral("ligneListe"));
    cadre->setMinimumHeight(52);
    auto* ligne = new QHBoxLayout(cadre);
    ligne->setContentsMargins(14, 6, 8, 6);
    ligne->setSpacing(12);
    if (tete)
        ligne->addWidget(tete, 0, Qt::AlignVCenter);
    auto* textes = new QVBoxLayout();
    textes->setSpacing(1);
    auto* t = new QLabel(titre, cadre);
    t->setObjectName(QStringLiteral("titreLigne"));
    t->setTextFormat(Qt::PlainText);
    if (barre) {
        // The style sheet's bold role would reset the font: bold here too.
        QFont f = t->font();
        f.setBold(true);
        f.setStrikeOut(true);
        t->setFont(f);
    } else {
        definirRoleTexte(t, "gras");
    }
    textes->addWidget(t);
    if (!sousTitre.isEmpty()) {
        auto* s = new QLabel(sousTitre, cadre);
        s->setObjectName(QStringLiteral("sousTitreLigne"));
        s->setTextFormat(Qt::PlainText);
        definirRoleTexte(s, "secondaire");
        textes->addWidget(s);
    }
    ligne->addLayout(textes, 1);
    for (QWidget* a : actions)
        ligne->addWidget(a, 0, Qt::AlignVCenter);
    return cadre;
}

QVBoxLayout* colonnePage(QWidget* page, int espacement)
{
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(espacement);
    return colonne;
}

QScrollArea* pageDefilante(QWidget* page)
{
    auto* defilement = new QScrollArea();
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(page);
    return defilement;
}

QFrame* carte(QWidget* contenu)
{
    auto* c = new QFrame();
    c->setProperty("role", QStringLiteral("carte"));
    auto* colonne = new QVBoxLayout(c);
    colonne->setContentsMargins(1, 6, 1, 6);
    colonne->addWidget(contenu);
    return c;
}

QVBoxLayout* carteLignesDefilante(QStackedWidget* pile)
{
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* lignes = new QWidget();
    auto* colonne = new QVBoxLayout(lignes);
    colonne->setContentsMargins(0, 0, 0, 0);
    zone->setWidget(lignes);
    pile->addWidget(carte(zone));
    return colonne;
}

BarrePages barrePages(QObject* contexte, std::function<void(int)> changerPage)
{
    BarrePages b{new QHBoxLayout(), new QLabel(), new QToolButton(), new QToolButton()};
    b.ligne->addStretch(1);
    b.pied->setObjectName(QStringLiteral("pied"));
    b.precedent->setObjectName(QStringLiteral("precedent"));
    b.precedent->setIcon(iconeKit(IconeKit::Precedent));
    b.suivant->setObjectName(QStringLiteral("suivant"));
    b.suivant->setIcon(iconeKit(IconeKit::Suivant));
    QObject::connect(b.precedent, &QToolButton::clicked, contexte, [changerPage] { changerPage(-1); });
    QObject::connect(b.suivant, &QToolButton::clicked, contexte, [changerPage] { changerPage(1); });
    b.ligne->addWidget(b.pied);
    b.ligne->addWidget(b.precedent);
    b.ligne->addWidget(b.suivant);
    return b;
}

QFrame* carteListe(int nombre, std::function<QWidget*(int)> ligne, const QString& vide, int taillePage)
{
    if (nombre == 0) {
        auto* c = carte(texteCentre(vide));
        c->setMinimumHeight(120);
        return c;
    }
    auto* liste = new ListePaginee();
    liste->definir(nombre, std::move(ligne), taillePage, [](int) -> QWidget* {
        auto* trait = new QFrame();
        trait->setProperty("role", QStringLiteral("separateurLigne"));
        return trait;
    });
    return carte(liste);
}

QLabel* texteCentre(const QString& texte)
{
    auto* l = new QLabel(traduire(texte));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    definirRoleTexte(l, "secondaire");
    return l;
}

// --- Tab base ---

OngletParametres::OngletParametres(QWidget* parent) : QWidget(parent)
{
    pile_ = new QStackedLayout(this);
    attente_ = creerPageAttente(this);
    pile_->addWidget(attente_);
    texteErreur_ = texteCentre(QString());
    texteErreur_->setObjectName(QStringLiteral("erreurChargement"));
    definirRoleTexte(texteErreur_, "erreur");
    texteErreur_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pile_->addWidget(texteErreur_);
    pile_->setCurrentWidget(attente_);
}

void OngletParametres::demarrer() { recharger(); }

void OngletParametres::ouvrirSaisie(DialogueSaisie* dialogue, std::function<std::function<QString()>()> preparer)
{
    QPointer<OngletParametres> garde(this);
    dialogue->ouvrirEnregistrement(std::move(preparer), [garde] {
        if (garde)
            garde->recharger();
    });
}

void OngletParametres::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    if (rechargerAffichage_ && termines_ > 0 && !evenement->spontaneous())
        recharger();
}

void OngletParametres::recharger()
{
    if (!lecture_)
        return;
    const quint64 numero = ++lance_;
    executerAsync(
        this, lecture_,
        [this, numero](std::function<void()> appliquer) {
            // A reload started later has already shown newer data.
            if (numero < applique_)
                return;
            applique_ = numero;
            appliquer();
            erreur_.reset();
            chargement_ = false;
            afficher();
            ++termines_;
            Q_EMIT charge();
        },
        [this, numero](std::exception_ptr e) {
            if (numero < applique_)
                return;
            applique_ = numero;
            erreur_ = traduire(QStringLiteral("Lecture impossible : ") + texteBrutErreur(e));
            chargement_ = false;
            afficher();
            ++termines_;
            Q_EMIT charge();
        });
}

void OngletParametres::afficher()
{
    if (erreur_) {
        texteErreur_->setText(*erreur_);
        pile_->setCurrentWidget(texteErreur_);
        if (contenu_) {
            pile_->removeWidget(contenu_);
            contenu_->deleteLater();
            contenu_ = nullptr;
        }
    } else {
        QWidget* nouveau = construireContenu();
        pile_->addWidget(nouveau);
        pile_->setCurrentWidget(nouveau);
        if (contenu_) {
            pile_->removeWidget(contenu_);
            contenu_->deleteLater();
        }
        contenu_ = nouveau;
    }
}

void OngletParametres::executerEtRecharger(std::function<QString()> action, bool rechargerApresEchec)
{
    executerAction(this, std::move(action), [this, rechargerApresEchec](bool reussi) {
        if (reussi || rechargerApresEchec)
            recharger();
    });
}
