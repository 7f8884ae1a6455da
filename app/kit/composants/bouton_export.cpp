/*
 * Offers a menu of formats and turns the chosen one into an exported file without blocking the UI.
 * A choice goes to exporter(), which obtains the table or hands its reader to the worker, disables
 * the button and runs exporterTableau() through executerAsync(). Success and failure both
 * re-enable the button, then show a toast and emit a signal. enCours_ allows one export at a time.
 */
#include "kit/composants/bouton_export.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace {

// Rethrows to recover the error's type. ErreurMetier comes first so that its own message is shown
// without the prefix; the pointer must not be null.
QString texteEchecExport(std::exception_ptr erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const ErreurMetier& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("Export impossible : ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Export impossible : erreur inconnue");
    }
}

} // namespace

BoutonExport::BoutonExport(Fournisseur fournirTableau, const QList<FormatExport>& formats, bool compact,
                           QWidget* parent)
    : QToolButton(parent), fournirTableau_(std::move(fournirTableau))
{
    setToolTip(traduire(QStringLiteral("Exporter")));
    setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(this);
    for (FormatExport format : formats) {
        QAction* action = menu_->addAction(libelleFormatExport(format));
        connect(action, &QAction::triggered, this, [this, format] { exporter(format); });
    }
    setMenu(menu_);

    // The menu is already attached, so the compact form can stop here with a plain icon.
    if (compact) {
        setIcon(iconeKit(IconeKit::Telecharger));
        setIconSize(QSize(20, 20));
        setAutoRaise(true);
        return;
    }
    // The pill: download icon, "Exporter", drop-down arrow.
    setProperty("role", QStringLiteral("pilule"));
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(10, 0, 8, 0);
    ligne->setSpacing(6);
    const QColor couleur = paletteCorvelle().surSurface;
    auto* icone = new QLabel(this);
    icone->setPixmap(iconeKit(IconeKit::Telecharger, couleur).pixmap(QSize(18, 18), devicePixelRatioF()));
    auto* texte = new QLabel(traduire(QStringLiteral("Exporter")), this);
    definirRoleTexte(texte, "gras");
    auto* fleche = new QLabel(this);
    fleche->setPixmap(iconeKit(IconeKit::FlecheBas, couleur).pixmap(QSize(16, 16), devicePixelRatioF()));
    for (QLabel* l : {icone, texte, fleche}) {
        // Presses pass through the labels to the button beneath; otherwise they would not open the
        // menu.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        ligne->addWidget(l);
    }
    // A tool button's own size hint is computed from its text and icon, both unset here, so the
    // width must come from the inner layout.
    setMinimumSize(QSize(ligne->sizeHint().width(), 32));
    setAccessibleName(QStringLiteral("Exporter"));
}

void BoutonExport::exporter(FormatExport format)
{
    // Disabling the button stops clicks but not direct calls to this public method.
    if (enCours_)
        return;
    TableauExport tableau;
    try {
        // With a reader set, the supplier is not called and `tableau` stays empty, as the worker
        // will read the data. A supplier that throws is reported before enCours_ is set, so the
        // button stays usable.
        if (!lecture_)
            tableau = fournirTableau_ ? fournirTableau_() : TableauExport();
    } catch (...) {
        echouer(texteEchecExport(std::current_exception()));
        return;
    }
    enCours_ = true;
    setEnabled(false);
    // The reader is captured by copy, so the worker does not touch the button's members.
    executerAsync(
        this, [tableau, format, lecture = lecture_] { return exporterTableau(lecture ? lecture() : tableau, format); },
        [this, format](const QString& chemin) {
            // The state is restored before the signal, so a slot of exportTermine can start
            // another export at once.
            enCours_ = false;
            setEnabled(true);
            MessagerToast::depuisContexte(this).afficher(
                {traduire(QStringLiteral("Export %1 enregistré : %2")).arg(libelleFormatExport(format), chemin),
                 std::nullopt, 8000});
            Q_EMIT exportTermine(chemin);
        },
        [this](std::exception_ptr erreur) {
            enCours_ = false;
            setEnabled(true);
            echouer(texteEchecExport(erreur));
        });
}

void BoutonExport::echouer(const QString& message)
{
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    messager.afficher({message, messager.couleurErreur(), DescriptionMessage::dureeStandardMs});
    Q_EMIT exportEchoue(message);
}
