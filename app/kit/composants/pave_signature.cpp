/*
 * Collects a handwritten signature as lists of pointer positions and turns it into text. The pad
 * records strokes from mouse events and draws them through the same painter class that later
 * renders the exported picture, so both show the same strokes. A press or an erasure is signalled,
 * and the dialog enables or disables its signing button from that. demanderSignature shows the
 * dialog and hands the outcome to a callback when it finishes.
 */
#include "kit/composants/pave_signature.h"

#include "core/langue/traduction.h"
#include "kit/documents/signature_png.h"
#include "kit/composants/style_application.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <exception>

void dessinerTraitsSignature(const TraitsSignature& traits, QPainter& toile)
{
    toile.save();
    toile.setRenderHint(QPainter::Antialiasing);
    QPen stylo(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    toile.setPen(stylo);
    toile.setBrush(Qt::NoBrush);
    for (const TraitSignature& trait : traits) {
        // A single position makes no segment in the loop below, so it is drawn as a point; n
        // positions give n - 1 segments.
        if (trait.size() == 1)
            toile.drawPoint(trait.first());
        for (qsizetype i = 0; i + 1 < trait.size(); ++i)
            toile.drawLine(trait[i], trait[i + 1]);
    }
    toile.restore();
}

QImage PeintreSignature::rendreImage(QSize taille) const
{
    QImage image(taille, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter toile(&image);
    peindre(toile);
    return image;
}

ZoneSignature::ZoneSignature(QWidget* parent) : QWidget(parent)
{
    setFixedSize(largeurSignature, hauteurSignature);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZoneSignature::effacer()
{
    traits_.clear();
    update();
    Q_EMIT traitsChanges();
}

void ZoneSignature::paintEvent(QPaintEvent*)
{
    QPainter toile(this);
    toile.fillRect(rect(), Qt::white);
    toile.setClipRect(rect());
    peintre_.peindre(toile);
    toile.setClipping(false);
    toile.setPen(QPen(Qt::black, 1));
    // A 1 px outline covers one pixel more than its rectangle each way, so 480 × 200 is reduced to
    // 479 × 199 to keep the right and bottom edges visible.
    toile.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ZoneSignature::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return;
    trace_ = true;
    // The press position alone already makes a stroke, so a simple click leaves a dot and enables
    // signing.
    traits_.append(TraitSignature{evenement->position()});
    update();
    Q_EMIT traitsChanges();
}

void ZoneSignature::mouseMoveEvent(QMouseEvent* evenement)
{
    // Positions outside the area are kept; painting clips them.
    if (!trace_ || !(evenement->buttons() & Qt::LeftButton) || traits_.isEmpty())
        return;
    // No signal here, as the press already announced the stroke. The test above also covers an
    // erasure during a drag, when there is no last stroke to extend.
    traits_.last().append(evenement->position());
    update();
}

DialogueSignature::DialogueSignature(QWidget* parent) : DialogueAlerte(parent)
{
    definirTitre(traduire(QStringLiteral("Signature")));
    zone_ = new ZoneSignature();
    definirContenu(zone_);

    auto* effacer = new QPushButton(traduire(QStringLiteral("Effacer")));
    definirRoleBouton(effacer, RoleBouton::Texte);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    definirRoleBouton(annuler, RoleBouton::Contour);
    signer_ = new QPushButton(traduire(QStringLiteral("Signer")));
    definirRoleBouton(signer_, RoleBouton::Plein);
    signer_->setEnabled(false);
    definirActions({effacer, annuler, signer_});

    connect(effacer, &QPushButton::clicked, zone_, &ZoneSignature::effacer);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(signer_, &QPushButton::clicked, this, &DialogueSignature::signer);
    connect(zone_, &ZoneSignature::traitsChanges, this, [this] { signer_->setEnabled(!zone_->traits().isEmpty()); });
}

void DialogueSignature::signer()
{
    if (zone_->traits().isEmpty())
        return;
    try {
        // resultat_ is set only if the export succeeds, and accept() comes after it, so a dialog
        // accepted here carries a signature.
        resultat_ = exporterSignature(zone_->peintre().rendreImage(QSize(largeurSignature, hauteurSignature)));
    } catch (const std::exception&) {
        // Nothing is reported: the pad stays open.
        return;
    }
    accept();
}

DialogueSignature* demanderSignature(QWidget* ecran, std::function<void(std::optional<QString>)> reponse)
{
    auto* dialogue = new DialogueSignature(ecran ? ecran->window() : nullptr);
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    // finished fires for acceptance and rejection alike, so one connection serves both; the result
    // is read while the dialog still exists.
    QObject::connect(dialogue, &QDialog::finished, dialogue, [dialogue, reponse = std::move(reponse)](int resultat) {
        if (reponse)
            reponse(resultat == QDialog::Accepted ? dialogue->resultat() : std::nullopt);
    });
    dialogue->show();
    return dialogue;
}
