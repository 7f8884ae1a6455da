#include "core/formulaire.h"

#include "core/base_donnees.h"
#include "core/lecture_valeurs.h"
#include "core/traduction.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int largeurCorps = 460;

struct ChampOuvert {
    const ChampFormulaire* champ = nullptr;
    QLineEdit* ligne = nullptr;
    QPlainTextEdit* texte = nullptr;
    QComboBox* liste = nullptr;
    std::optional<qint64> choix;
};

} // namespace

std::optional<ValeursFormulaire> ouvrirFormulaire(QWidget* parent, const QString& titre,
                                                  const QList<ChampFormulaire>& champs)
{
    QDialog dialogue(parent);
    dialogue.setObjectName(QStringLiteral("dialogueFormulaire"));
    dialogue.setWindowTitle(titre);
    dialogue.setModal(true);

    auto* mise = new QVBoxLayout(&dialogue);
    auto* entete = new QLabel(titre, &dialogue);
    entete->setProperty("role", QStringLiteral("titreDialogue"));
    entete->setWordWrap(true);
    mise->addWidget(entete);
    mise->addSpacing(8);

    auto* defilement = new QScrollArea(&dialogue);
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setFrameShape(QFrame::NoFrame);
    auto* corps = new QWidget(defilement);
    corps->setFixedWidth(largeurCorps);
    auto* miseCorps = new QVBoxLayout(corps);
    miseCorps->setContentsMargins(0, 0, 0, 0);
    miseCorps->setSpacing(4);

    std::vector<ChampOuvert> ouverts;
    ouverts.reserve(size_t(champs.size()));
    for (const ChampFormulaire& c : champs) {
        ChampOuvert o;
        o.champ = &c;
        auto* libelle = new QLabel(traduire(c.libelle) + (c.requis ? QStringLiteral(" *") : QString()), corps);
        libelle->setWordWrap(true);
        miseCorps->addWidget(libelle);
        QWidget* saisie = nullptr;
        if (c.options) {
            o.liste = new QComboBox(corps);
            o.liste->addItem(QStringLiteral("—"));
            int courant = 0;
            o.choix = c.initial ? entierOuNull(*c.initial) : std::nullopt;
            for (qsizetype i = 0; i < c.options->size(); ++i) {
                o.liste->addItem(c.options->at(i).libelle);
                if (o.choix && c.options->at(i).id == *o.choix && courant == 0)
                    courant = int(i) + 1;
            }
            o.liste->setCurrentIndex(courant);
            saisie = o.liste;
        } else if (c.lignes > 1) {
            o.texte = new QPlainTextEdit(c.initial.value_or(QString()), corps);
            o.texte->setTabChangesFocus(true);
            const QFontMetrics fm(o.texte->font());
            const int marges = int(o.texte->document()->documentMargin() * 2) + o.texte->frameWidth() * 2 + 10;
            o.texte->setFixedHeight(fm.lineSpacing() * c.lignes + marges);
            saisie = o.texte;
        } else {
            o.ligne = new QLineEdit(c.initial.value_or(QString()), corps);
            saisie = o.ligne;
        }
        saisie->setObjectName(c.cle);
        libelle->setBuddy(saisie);
        miseCorps->addWidget(saisie);
        miseCorps->addSpacing(8);
        ouverts.push_back(o);
    }
    miseCorps->addStretch(1);
    defilement->setWidget(corps);
    defilement->setMinimumWidth(largeurCorps + 16);
    mise->addWidget(defilement, 1);

    // An entry picked by the user sets the choice; an initial id that is not
    // among the options stays the choice until then.
    for (ChampOuvert& o : ouverts) {
        if (o.liste) {
            QObject::connect(o.liste, &QComboBox::activated, &dialogue, [&o](int index) {
                o.choix = index <= 0 ? std::nullopt : std::optional<qint64>(o.champ->options->at(index - 1).id);
            });
        }
    }

    auto* boutons = new QHBoxLayout();
    boutons->addStretch(1);
    auto* annuler = new QPushButton(QStringLiteral("Annuler"), &dialogue);
    annuler->setObjectName(QStringLiteral("annuler"));
    annuler->setAutoDefault(false);
    auto* enregistrer = new QPushButton(QStringLiteral("Enregistrer"), &dialogue);
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    enregistrer->setProperty("role", QStringLiteral("plein"));
    enregistrer->setDefault(true);
    boutons->addWidget(annuler);
    boutons->addWidget(enregistrer);
    mise->addLayout(boutons);
    QObject::connect(annuler, &QPushButton::clicked, &dialogue, &QDialog::reject);
    QObject::connect(enregistrer, &QPushButton::clicked, &dialogue, &QDialog::accept);

    // As tall as the fields need, within the screen.
    corps->adjustSize();
    const QScreen* ecran = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const int hauteurMax = ecran ? ecran->availableGeometry().height() * 8 / 10 : 700;
    defilement->setMinimumHeight(qMin(corps->sizeHint().height() + 4, qMax(120, hauteurMax - 140)));
    if (!ouverts.empty()) {
        QWidget* premier = ouverts.front().ligne ? static_cast<QWidget*>(ouverts.front().ligne)
            : ouverts.front().texte ? static_cast<QWidget*>(ouverts.front().texte)
                                    : static_cast<QWidget*>(ouverts.front().liste);
        premier->setFocus();
    }

    if (dialogue.exec() != QDialog::Accepted)
        return std::nullopt;
    ValeursFormulaire valeurs;
    for (const ChampOuvert& o : ouverts) {
        if (o.liste)
            valeurs.insert(o.champ->cle, o.choix ? std::optional<QString>(QString::number(*o.choix)) : std::nullopt);
        else if (o.texte)
            valeurs.insert(o.champ->cle, o.texte->toPlainText());
        else
            valeurs.insert(o.champ->cle, o.ligne->text());
    }
    return valeurs;
}

QList<PaireIdLibelle> chargerOptions(BaseDonnees& base, const QString& requete)
{
    QList<PaireIdLibelle> paires;
    for (const Ligne& l : base.requete(requete))
        paires.append(PaireIdLibelle{lireEntier(l.valeur(u"id")), l.texte(u"l")});
    return paires;
}
