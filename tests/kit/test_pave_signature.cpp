/*
 * Checks a signature pad by sending it mouse events and decoding the picture it hands back.
 * Strokes gather in the drawing zone, the sign button becomes available once there is one, and
 * signing passes a PNG data URL to the callback, while cancelling passes nothing. The painter is
 * also tested alone, on strokes built by hand. Pixels are compared by lightness thresholds, as
 * smoothed edges have no exact colour.
 */
#include "kit/composants/pave_signature.h"

#include "support/base_test.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sends a move with the left button held. A move has no button of its own, hence NoButton, with
// LeftButton in the state. Sending it straight to the widget allows positions outside its area.
void deplacer(QWidget* zone, QPointF position)
{
    QMouseEvent m(QEvent::MouseMove, position, zone->mapToGlobal(position), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &m);
}

// Returns a null image when the prefix is missing or the data isn't a readable PNG, so the caller
// has one thing to check.
QImage decoder(const QString& signature)
{
    const QString prefixe = QStringLiteral("data:image/png;base64,");
    if (!signature.startsWith(prefixe))
        return {};
    return QImage::fromData(QByteArray::fromBase64(signature.mid(prefixe.size()).toLatin1()), "PNG");
}

// Finds a button by its exact label and returns the first match, or null if there is none.
QPushButton* bouton(QWidget* d, const QString& texte)
{
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        if (b->text() == texte)
            return b;
    }
    return nullptr;
}

} // namespace

TEST(PaveSignature, TraitsEffacerEtSigner)
{
    std::optional<QString> resultat;
    // Kept apart from the result, since an empty result alone wouldn't tell "cancelled" from "not
    // answered yet".
    bool repondu = false;
    DialogueSignature* pave = demanderSignature(nullptr, [&](std::optional<QString> r) {
        repondu = true;
        resultat = std::move(r);
    });
    ZoneSignature* zone = pave->zone();
    EXPECT_EQ(zone->size(), QSize(480, 200));
    EXPECT_FALSE(pave->boutonSigner()->isEnabled());

    // A press without any move is a stroke of one point: a dot, enough to sign.
    QTest::mousePress(zone, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseRelease(zone, Qt::LeftButton, {}, QPoint(100, 50));
    ASSERT_EQ(zone->traits().size(), 1);
    EXPECT_EQ(zone->traits()[0].size(), 1);
    EXPECT_TRUE(pave->boutonSigner()->isEnabled());

    bouton(pave, QStringLiteral("Effacer"))->click();
    EXPECT_TRUE(zone->traits().isEmpty());
    EXPECT_FALSE(pave->boutonSigner()->isEnabled());

    // A drag leaving the area keeps its positions.
    QTest::mousePress(zone, Qt::LeftButton, {}, QPoint(20, 150));
    deplacer(zone, QPointF(250, 150));
    // x = 700 lies beyond the 480 pixels of the zone; the point must be stored as it is, neither
    // clipped nor dropped.
    deplacer(zone, QPointF(700, 150));
    QTest::mouseRelease(zone, Qt::LeftButton, {}, QPoint(700, 150));
    QTest::mousePress(zone, Qt::LeftButton, {}, QPoint(400, 40));
    QTest::mouseRelease(zone, Qt::LeftButton, {}, QPoint(400, 40));
    ASSERT_EQ(zone->traits().size(), 2);
    EXPECT_EQ(zone->traits()[0].last(), QPointF(700, 150));

    pave->boutonSigner()->click();
    ASSERT_TRUE(repondu);
    ASSERT_TRUE(resultat.has_value());
    const QImage image = decoder(*resultat);
    ASSERT_FALSE(image.isNull()) << resultat->left(60).toStdString();
    EXPECT_EQ(image.size(), QSize(480, 200));
    // The background must be painted, not left transparent: white in one corner, fully opaque in
    // the opposite one.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(479, 199).alpha(), 255);
    EXPECT_LT(image.pixelColor(250, 150).lightness(), 80); // on the stroke
    EXPECT_LT(image.pixelColor(400, 40).lightness(), 120);  // the dot
    // 50 pixels above the stroke and far from the dot, so nothing may be drawn here.
    EXPECT_EQ(image.pixelColor(250, 100), QColor(Qt::white));
}

TEST(PaveSignature, AnnulerNeRendRien)
{
    int reponses = 0;
    // Starts with a value, so that finding it empty at the end proves the callback cleared it.
    std::optional<QString> resultat = QStringLiteral("x");
    DialogueSignature* pave = demanderSignature(nullptr, [&](std::optional<QString> r) {
        ++reponses;
        resultat = std::move(r);
    });
    // The button is never released, so cancelling in the middle of a stroke is covered too.
    QTest::mousePress(pave->zone(), Qt::LeftButton, {}, QPoint(10, 10));
    bouton(pave, QStringLiteral("Annuler"))->click();
    EXPECT_EQ(reponses, 1);
    EXPECT_FALSE(resultat.has_value());
}

TEST(PaveSignature, PeintreRendLesTraitsDuPave)
{
    TraitsSignature traits;
    // Built on a list that is still empty; the stroke is added afterwards and must appear in the
    // image. The list therefore has to outlive the painter.
    const PeintreSignature peintre(traits);
    traits.append(TraitSignature{QPointF(10, 10), QPointF(100, 10)});
    const QImage image = peintre.rendreImage(); // the list itself, not a copy
    EXPECT_EQ(image.size(), QSize(480, 200));
    EXPECT_LT(image.pixelColor(50, 10).lightness(), 80);
    EXPECT_EQ(image.pixelColor(50, 30), QColor(Qt::white));
}
