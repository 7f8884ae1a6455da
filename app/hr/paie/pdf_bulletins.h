#pragma once

#include "hr/paie/service_bulletins.h"
#include "kit/documents/entete_societe.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The payslip document: one A4 page flow per payslip, in the given order.
QByteArray genererPdfBulletins(const QList<BulletinAImprimer>& bulletins, const EnteteSociete& entete,
                               const std::optional<QByteArray>& cachet, const std::optional<QString>& signataire,
                               const std::optional<QByteArray>& signature);
