#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The parts every Open XML package (.docx, .xlsx) starts with.

inline constexpr const char* declarationXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// [Content_Types].xml: the rels and xml defaults, then one override per (part name, content type).
inline QString typesContenuOpenXml(const QList<QPair<QString, QString>>& surcharges)
{
    QString t = QString::fromLatin1(declarationXml)
                + QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    for (const auto& [partie, type] : surcharges)
        t += QStringLiteral("<Override PartName=\"%1\" ContentType=\"%2\"/>").arg(partie, type);
    return t + QStringLiteral("</Types>");
}

// _rels/.rels: the package's one relationship, to its main part.
inline QString lienPrincipalOpenXml(const QString& partiePrincipale)
{
    return QString::fromLatin1(declarationXml)
           + QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                            "Target=\"%1\"/></Relationships>")
                 .arg(partiePrincipale);
}
