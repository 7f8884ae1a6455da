// Every screen of the page catalogue, opened in the shell in English: no text
// shown is French without an English entry. With CORVELLE_CAPTURES set, a
// picture of every screen, tab and creation dialog, in French and English.
#include "admin/services/catalogue_droits.h"
#include "core/donnees/base_donnees.h"
#include "core/ecrans/ecran_connexion.h"
#include "core/ecrans/formulaire_connexion_base.h"
#include "core/session/stockage_securise.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/style_application.h"
#include "shell/ecran_principal.h"
#include "shell/page_catalogue.h"
#include "support/base_test.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <iostream>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QDialog>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Notif {
    Notifications operator()() const { return {}; }
};

// Texts of the seed data: database texts, shown as stored. The quoted
// strings of every module's seed.sql.
const QStringList& textesSemences()
{
    static const QStringList textes = [] {
        QStringList t;
        static const QRegularExpression chaine(QStringLiteral(R"('((?:[^']|'')*)')"));
        const QDir app(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../app"));
        for (const QString& module : app.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(app.filePath(module + QStringLiteral("/seed.sql")));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString sql = QString::fromUtf8(f.readAll());
            for (auto i = chaine.globalMatch(sql); i.hasNext();) {
                const QString texte = i.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
                if (!texte.isEmpty())
                    t << texte;
            }
        }
        t << QStringLiteral("Admin"); // the user this test logs in, a stored name
        t.removeDuplicates();
        // Longest first: a text holding a long seed text is matched on it.
        std::sort(t.begin(), t.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return t;
    }();
    return textes;
}

const QSet<QString>& textesAnglais()
{
    static const QSet<QString> anglais = [] {
        QSet<QString> s;
        for (auto i = tableTraduction().cbegin(); i != tableTraduction().cend(); ++i)
            s.insert(i.value());
        return s;
    }();
    return anglais;
}

// A text shown in English that is French: a French entry of the table shown
// as is, a text traduire met without an English form, or a text that reads
// French; never an English text of the table nor stored data.
bool estFrancais(const QString& brut, const QSet<QString>& manques)
{
    QString t = brut.trimmed();
    if (t.isEmpty())
        return false;
    if (t.contains(u'<')) {
        QTextDocument d;
        d.setHtml(t);
        t = d.toPlainText().trimmed();
    }
    // A stored text cut to fit its list ("République démocratique du C…").
    if (t.endsWith(u'…') && t.size() > 6) {
        const QString debut = t.chopped(1);
        for (const QString& semence : textesSemences())
            if (semence.startsWith(debut))
                return false;
    }
    // Stored data: a seed text, or a text holding one of five characters or
    // more (between non-letters) whose other words are not French
    // ("444000 — TVA à décaisser  (default)").
    for (const QString& semence : textesSemences()) {
        if (semence.size() < 5) {
            if (t == semence)
                return false;
            continue;
        }
        if (t.compare(semence, Qt::CaseInsensitive) == 0)
            return false;
        const qsizetype i = t.indexOf(semence);
        if (i < 0)
            continue;
        const qsizetype fin = i + semence.size();
        if ((i > 0 && t.at(i - 1).isLetter()) || (fin < t.size() && t.at(fin).isLetter()))
            continue;
        if (!estFrancais(QString(t).remove(i, semence.size()), manques))
            return false;
    }
    for (QString cle : {t, QString(t).remove(QRegularExpression(QStringLiteral(R"(\s*\*$)"))), QString(t).remove(QRegularExpression(QStringLiteral(R"(\s*:$)")))}) {
        const auto i = tableTraduction().constFind(cle);
        if (i != tableTraduction().cend() && i.value() != cle)
            return true;
    }
    const QString sansMarque = QString(t).remove(QRegularExpression(QStringLiteral(R"(\s*\*$)")));
    if (textesAnglais().contains(t) || textesAnglais().contains(sansMarque))
        return false;
    static const QRegularExpression lettres(QStringLiteral("[A-Za-zÀ-ÿ]{2}"));
    if ((manques.contains(brut) || manques.contains(t)) && lettres.match(t).hasMatch())
        return true;
    static const QRegularExpression francais(
        QStringLiteral(R"([éèêàçùûôîœ«»]|\b(le|la|les|des|du|une|aucun|aucune|pour|avec|est|sur|dans|sont|pas)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return francais.match(t).hasMatch();
}

// The texts a user sees in `racine`: labels, buttons, tabs, fields' hints,
// lists' items and column heads, group titles.
QStringList textesAffiches(QWidget* racine)
{
    QStringList t;
    const QWidget* fenetre = racine->window();
    auto visible = [fenetre](const QWidget* w) { return w->isVisibleTo(fenetre); };
    for (QLabel* l : racine->findChildren<QLabel*>())
        if (visible(l))
            t << l->text();
    for (QAbstractButton* b : racine->findChildren<QAbstractButton*>())
        if (visible(b))
            t << b->text();
    for (QTabBar* b : racine->findChildren<QTabBar*>())
        if (visible(b))
            for (int i = 0; i < b->count(); ++i)
                t << b->tabText(i);
    for (QLineEdit* e : racine->findChildren<QLineEdit*>())
        if (visible(e))
            t << e->placeholderText();
    for (QComboBox* c : racine->findChildren<QComboBox*>())
        if (visible(c))
            for (int i = 0; i < c->count(); ++i)
                t << c->itemText(i);
    for (QListWidget* l : racine->findChildren<QListWidget*>())
        if (visible(l))
            for (int i = 0; i < l->count(); ++i)
                t << l->item(i)->text();
    for (QGroupBox* g : racine->findChildren<QGroupBox*>())
        if (visible(g))
            t << g->title();
    for (QAbstractItemView* v : racine->findChildren<QAbstractItemView*>()) {
        if (!visible(v) || !v->model())
            continue;
        for (int c = 0; c < v->model()->columnCount(); ++c)
            t << v->model()->headerData(c, Qt::Horizontal).toString();
    }
    if (racine->isWindow())
        t << racine->windowTitle();
    return t;
}

QString nomFichier(QString t)
{
    return t.replace(QRegularExpression(QStringLiteral(R"([^A-Za-z0-9_-]+)")), QStringLiteral("_"));
}

void capturer(QWidget* w, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    QApplication::processEvents();
    w->grab().save(QDir(dossier).filePath(nomFichier(nom) + QStringLiteral(".png")));
}

// Waits until no progress page is left on screen (loads ended), within a bound.
void attendreChargements(QWidget* racine)
{
    QTest::qWait(30);
    (void)QTest::qWaitFor([racine] {
        for (QWidget* w : racine->findChildren<QWidget*>(QStringLiteral("indicateurOccupation")))
            if (w->isVisibleTo(racine->window()))
                return false;
        return true;
    }, 3000);
    QTest::qWait(20);
}

class EcransAnglais : public TestAvecBase {
public:
    static void SetUpTestSuite()
    {
        TestAvecBase::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        BaseDonnees::instance().connecter(parametresBase());
        UtilisateurConnecte u;
        u.id = 1;
        u.nom = QStringLiteral("Admin");
        u.profil = profilSuperAdmin;
        EtatSession::instance().definirUtilisateur(u);
    }
    void TearDown() override
    {
        ecran_.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        QTest::qWait(50);
        EtatSession::instance().definirUtilisateur(std::nullopt);
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        GestionnaireToast::instance().toutFermer();
        BaseDonnees::instance().deconnecter();
        TestAvecBase::TearDown();
    }

    EcranPrincipal& ouvrir(const QString& langue, QSize taille)
    {
        LangueInterface::instance().definirCodeSansNotifier(langue);
        ecran_ = std::make_unique<EcranPrincipal>(ContexteEcranPrincipal{EtatSession::instance(), [] {}}, nullptr,
                                                  OptionsEcranPrincipal{nullptr, nullptr, Notif{}});
        ecran_->resize(taille);
        ecran_->show();
        return *ecran_;
    }

    // The page `cle`, each tab in turn; `voir` receives what is on screen and its name.
    void parcourir(EcranPrincipal& e, const QString& langue, const std::function<void(QWidget*, const QString&)>& voir,
                   bool dialogues = true)
    {
        for (const PageCatalogue& p : pagesCatalogue()) {
            if (p.cle == QStringLiteral("caisse") || p.cle == QStringLiteral("resto"))
                continue; // the tills fill the window and leave the shell
            e.naviguerVers(p.cle);
            attendreChargements(&e);
            if (e.cleCourante() != p.cle)
                continue;
            QWidget* page = e.pageCourante();
            const QList<QTabBar*> barres = page ? page->findChildren<QTabBar*>() : QList<QTabBar*>();
            QTabBar* barre = barres.isEmpty() ? nullptr : barres.first();
            const int onglets = barre ? barre->count() : 1;
            for (int i = 0; i < onglets; ++i) {
                if (barre) {
                    barre->setCurrentIndex(i);
                    attendreChargements(&e);
                }
                const QString nom = langue + u'_' + p.cle + (barre ? u'_' + QString::number(i) : QString());
                voir(&e, nom);
                capturer(&e, nom);
                if (!dialogues)
                    continue;
                if (actionner(e)) {
                    voir(&e, nom + QStringLiteral("_apres_action"));
                    capturer(&e, nom + QStringLiteral("_apres_action"));
                }
                // The creation dialog of the screen, when it has one: its labels, then
                // its refusals and toasts once confirmed empty.
                static const QRegularExpression nomCreation(QStringLiteral("^nouve(au|lle|l)"));
                static const QRegularExpression texteCreation(QStringLiteral("^(New|Nouveau|Nouvelle|Nouvel)\\b"));
                for (QAbstractButton* b : e.pageCourante()->findChildren<QAbstractButton*>()) {
                    if (!b->isVisibleTo(&e) || !b->isEnabled()
                        || !(nomCreation.match(b->objectName()).hasMatch() || texteCreation.match(b->text()).hasMatch()))
                        continue;
                    examinerDialogue(b, nom + QStringLiteral("_dialogue"), voir);
                    break;
                }
            }
        }
    }

    // What the services answer after an action, not only the page as it opens: a report chosen then generated, a
    // period computed. True when something was done.
    static bool actionner(EcranPrincipal& e)
    {
        bool fait = false;
        const auto cliquer = [&](const char* nom) {
            auto* b = e.pageCourante()->findChild<QAbstractButton*>(QString::fromLatin1(nom));
            if (!b || !b->isVisibleTo(&e) || !b->isEnabled())
                return;
            b->click();
            QTest::qWait(200);
            attendreChargements(&e);
            fait = true;
        };
        for (const char* nom : {"entree_ventes_jour", "boutonGenerer", "calculerPeriode"})
            cliquer(nom);
        return fait;
    }

    // Clicks `bouton` and looks at the dialog it opens, whether it blocks in
    // its own loop or not: as shown, then confirmed with nothing typed; any
    // other dialog that opens meanwhile is closed.
    static void examinerDialogue(QAbstractButton* bouton, const QString& nom, const std::function<void(QWidget*, const QString&)>& voir)
    {
        auto ouvert = [](QDialog* sauf) -> QDialog* {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != sauf)
                return d;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* x = qobject_cast<QDialog*>(w); x && x != sauf && x->isVisible())
                    return x;
            return nullptr;
        };
        const QPointer<QWidget> fenetre = bouton->window();
        bool fini = false, occupe = false;
        int essais = 0;
        QPointer<QDialog> vu;
        QTimer garde;
        garde.setInterval(400);
        QObject::connect(&garde, &QTimer::timeout, [&] {
            if (QDialog* autre = ouvert(vu))
                autre->reject();
        });
        QTimer sonde;
        sonde.setInterval(50);
        QObject::connect(&sonde, &QTimer::timeout, [&] {
            if (occupe || fini)
                return;
            QDialog* d = ouvert(nullptr);
            if (!d) {
                fini = ++essais > 60;
                return;
            }
            occupe = true;
            vu = d;
            QTest::qWait(80);
            voir(d, nom);
            capturer(d, nom);
            QPushButton* confirmer = nullptr;
            for (QPushButton* p : d->findChildren<QPushButton*>())
                if (p->isVisible() && p->isEnabled()
                    && (p->isDefault() || QStringList{QStringLiteral("enregistrer"), QStringLiteral("valider"), QStringLiteral("creer")}.contains(p->objectName())))
                    confirmer = p;
            if (confirmer) {
                garde.start();
                confirmer->click();
                (void)QTest::qWaitFor([&] { return !vu || !vu->isVisible(); }, 600);
                garde.stop();
                voir(vu && vu->isVisible() ? static_cast<QWidget*>(vu) : fenetre.data(), nom + QStringLiteral("_refus"));
            }
            if (vu)
                vu->reject();
            fini = true;
        });
        sonde.start();
        bouton->click();
        (void)QTest::qWaitFor([&] { return fini; }, 8000);
        sonde.stop();
        QTest::qWait(30);
    }

    std::unique_ptr<EcranPrincipal> ecran_;
};

// Rows that make the screens show their lists: an active user, a group's
// rights, a login still running, an open day, a fiscal year and its months,
// a consistency warning.
void remplirEcrans(BaseDonnees& b)
{
    for (const char* sql : {
             "INSERT IGNORE INTO users (id, name, username, profile, statut) VALUES (1, 'Admin', 'admin', 'SupperAdmin', 'ac')",
             "INSERT INTO session_journaux (user_id, session_id, connecte_a, created_at, updated_at) "
             "VALUES (1, 'desktop-1', NOW(), NOW(), NOW())",
             "INSERT IGNORE INTO journees (numero, code_magasin, dateJournee, statut, createur, created_at) "
             "VALUES ('JOU00000001', 'MAG001', CURDATE(), 'Ouvert', 'Admin', NOW())",
             "INSERT IGNORE INTO exercices_comptables (libelle, date_debut, date_fin, created_at) "
             "VALUES (CONCAT('Exercice ', YEAR(CURDATE())), MAKEDATE(YEAR(CURDATE()), 1), CONCAT(YEAR(CURDATE()), '-12-31'), NOW())",
             "INSERT INTO configurations_comptables (cle, valeur) VALUES ('compte_ventes', '999999') "
             "ON DUPLICATE KEY UPDATE valeur = '999999'"})
        b.executer(QString::fromUtf8(sql));
}

TEST_F(EcransAnglais, AucunTexteFrancaisAffiche)
{
    remplirEcrans(BaseDonnees::instance());
    noterTextesSansTraduction(true);
    QStringList fautes;
    const auto relever = [&](QWidget* racine, const QString& nom) {
        const QSet<QString> manques = textesSansTraduction();
        QStringList textes = textesAffiches(racine);
        for (const GestionnaireToast::Apercu& a : GestionnaireToast::instance().toasts())
            textes << a.message; // painted, not a label
        for (const QString& t : textes)
            if (estFrancais(t, manques))
                fautes << nom + QStringLiteral(" : ") + t;
    };
    {
        // The login screen, before the shell.
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
        EcranConnexion connexion(EtatSession::instance());
        connexion.resize(1280, 720);
        connexion.show();
        attendreChargements(&connexion);
        relever(&connexion, QStringLiteral("en_connexion"));
    }
    EcranPrincipal& e = ouvrir(QStringLiteral("en"), QSize(1280, 720));
    parcourir(e, QStringLiteral("en"), relever);
    noterTextesSansTraduction(false);
    fautes.removeDuplicates();
    EXPECT_TRUE(fautes.isEmpty()) << fautes.size() << " French texts:\n" << fautes.join(u'\n').toStdString();
}

// What a page at the window's width hides at the right: a horizontal scroll
// bar, a scrolled area cut without one, a table's amount column out of sight,
// a window pushed wider than it was made.
QStringList debordements(QWidget* fenetre, int largeurFenetre)
{
    QStringList r;
    const auto nom = [](const QWidget* w) {
        return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    };
    if (fenetre->width() > largeurFenetre)
        r << QStringLiteral("fenêtre élargie à %1").arg(fenetre->width());
    static const QRegularExpression montant(
        QStringLiteral(R"(montant|débit|crédit|solde|total|amount|debit|credit|balance)"), QRegularExpression::CaseInsensitiveOption);
    for (QAbstractScrollArea* zone : fenetre->findChildren<QAbstractScrollArea*>()) {
        if (!zone->isVisibleTo(fenetre) || zone->viewport()->width() < 40)
            continue;
        if (zone->horizontalScrollBar()->isVisibleTo(fenetre) && zone->horizontalScrollBar()->maximum() > 0)
            r << QStringLiteral("barre horizontale : ") + nom(zone);
        else if (auto* a = qobject_cast<QScrollArea*>(zone); a && a->widget() && a->widget()->width() > a->viewport()->width() + 1)
            r << QStringLiteral("coupé à droite : ") + nom(zone);
        auto* table = qobject_cast<QTableView*>(zone);
        if (!table || !table->model())
            continue;
        const QHeaderView* tete = table->horizontalHeader();
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            const QString titre = table->model()->headerData(c, Qt::Horizontal).toString();
            if (tete->isSectionHidden(c) || !montant.match(titre).hasMatch())
                continue;
            if (tete->sectionViewportPosition(c) < 0 || tete->sectionViewportPosition(c) + tete->sectionSize(c) > table->viewport()->width() + 1)
                r << QStringLiteral("colonne « %1 » hors de vue : ").arg(titre) + nom(zone);
        }
    }
    return r;
}

// Every page and tab of the catalogue, in French and English, in a main
// window of 1280×720 with the seed data and some rows: none hides part of
// itself at the right. A picture of each goes to the build folder.
TEST_F(EcransAnglais, ChaquePageEntiereA1280x720)
{
    remplirEcrans(BaseDonnees::instance());
    const QDir dossier(QCoreApplication::applicationDirPath() + QStringLiteral("/captures_pages"));
    QDir().mkpath(dossier.path());
    QStringList fautes;
    for (const QString& langue : {QStringLiteral("fr"), QStringLiteral("en")}) {
        EcranPrincipal& e = ouvrir(langue, QSize(1280, 720));
        parcourir(e, langue, [&](QWidget* racine, const QString& nom) {
            QApplication::processEvents();
            for (const QString& f : debordements(racine, 1280))
                fautes << nom + QStringLiteral(" : ") + f;
            racine->grab().save(dossier.filePath(nomFichier(nom) + QStringLiteral(".png")));
            racine->resize(1280, 720); // the next page is judged on its own
        }, false);
    }
    fautes.removeDuplicates();
    EXPECT_TRUE(fautes.isEmpty()) << fautes.size() << " pages cut at the right:\n" << fautes.join(u'\n').toStdString();
}

// The rights editor shows every module and right of the catalogue: each has
// its English form (a right added to the catalogue brings its own).
TEST(DroitsAnglais, ModulesEtDroitsTraduits)
{
    QStringList manquants;
    for (const ModuleDroits& m : chargerCatalogueDroits().modules) {
        if (!tableTraduction().contains(m.nom))
            manquants << m.nom;
        for (const DroitCatalogue& d : m.droits)
            if (!tableTraduction().contains(d.libelle))
                manquants << d.libelle;
    }
    EXPECT_TRUE(manquants.isEmpty()) << manquants.join(u'\n').toStdString();
}

// Pictures of every screen in French too, of the login and connection forms,
// and of the main window at 1024×600.
TEST_F(EcransAnglais, Captures)
{
    if (qEnvironmentVariable("CORVELLE_CAPTURES").isEmpty())
        GTEST_SKIP() << "CORVELLE_CAPTURES not set";
    EcranPrincipal& e = ouvrir(QStringLiteral("fr"), QSize(1280, 720));
    parcourir(e, QStringLiteral("fr"), [](QWidget*, const QString&) {});
    for (const char* langue : {"fr", "en"}) {
        // The login screen and the connection form, before the shell.
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        EcranConnexion connexion(EtatSession::instance());
        connexion.resize(1280, 720);
        connexion.show();
        attendreChargements(&connexion);
        capturer(&connexion, QStringLiteral("%1_connexion").arg(QLatin1String(langue)));
        StockageMemoire stockage;
        FormulaireConnexionBase formulaire(stockage, BaseDonnees::instance(), {}, parametresBase(), std::nullopt);
        formulaire.definirChangement([] {}, [] {});
        formulaire.resize(1280, 720);
        formulaire.show();
        attendreChargements(&formulaire);
        capturer(&formulaire, QStringLiteral("%1_formulaire_connexion").arg(QLatin1String(langue)));

        if (QLatin1String(langue) == QLatin1String("fr")) {
            // Emoji and symbols typed by users, drawn by the fallback font.
            QLabel symboles(QStringLiteral("Maquis Chez Awa 🍗🥤 — café ☕ ✓ ★ → ₣"));
            symboles.resize(420, 40);
            symboles.show();
            capturer(&symboles, QStringLiteral("fr_symboles"));
        }
        EcranPrincipal& petit = ouvrir(QString::fromLatin1(langue), QSize(1024, 600));
        petit.naviguerVers(QStringLiteral("dashboard"));
        attendreChargements(&petit);
        capturer(&petit, QStringLiteral("%1_principal_1024x600").arg(QLatin1String(langue)));
        petit.champRecherche()->setText(QStringLiteral("tresorerie"));
        QTest::qWait(30);
        capturer(&petit, QStringLiteral("%1_recherche_menu_1024x600").arg(QLatin1String(langue)));
        petit.champRecherche()->clear();
        petit.naviguerVers(QStringLiteral("parametres"));
        attendreChargements(&petit);
        capturer(&petit, QStringLiteral("%1_parametres_1024x600").arg(QLatin1String(langue)));
    }
}

} // namespace
