/*
 * Tests employee documents and recruitment on a database and temporary folders. The document tests
 * write source files, hand them to the service and check the refusals, the stored row and the
 * copied bytes. Stored paths are then passed to cheminAOuvrir(), which either returns a path to
 * open or refuses. The recruitment test follows one offer through applications and interviews to
 * its deletion, which takes the dependent records with it.
 */
#include "hr/service_cachet_signature.h"
#include "hr/service_recrutement.h"

#include "hr/outils_test_rh.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class DocumentsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesRh(base());
        connecterAvec(droitsRh);
        employe = employeDirect(base(), QStringLiteral("Koffi"));
    }
    void TearDown() override { deconnecter(); }
    // Byte i is i * 7 % 251, so the content repeats every 251 bytes rather than on a power of two,
    // and a block copied to the wrong place shows up in the comparison. For example byte 36 is 252
    // % 251 = 1. The file is closed, and so flushed, when f goes out of scope, before the caller
    // uses the path.
    QString fichier(const QString& nom, qint64 taille)
    {
        const QString chemin = sources.filePath(nom);
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        QByteArray octets(taille, '\0');
        for (qint64 i = 0; i < taille; ++i)
            octets[i] = char(i * 7 % 251);
        f.write(octets);
        return chemin;
    }
    // Must stay declared before service, whose initialiser reads dossier.path(): members are built
    // in declaration order. Both folders are removed with the fixture.
    QTemporaryDir sources, dossier;
    ServiceCachetSignature service{base(), ServiceDocuments(dossier.path())};
    qint64 employe = 0;
};

TEST_F(DocumentsTest, AjoutControlesEtCopieIdentique)
{
    // Exactly 10 × 1024 × 1024 bytes, the largest size accepted; gros.pdf below has one byte more.
    // The capital extension is deliberate input: the stored name must end in .pdf.
    const QString pdf = fichier(QStringLiteral("piece.PDF"), 10485760);
    struct Cas { QString type, libelle, expiration, fichier; QString attendu; };
    // Type codes are case-sensitive, whereas the extension check is not, as x.HTML shows. The date
    // 2023-1-5 fails because month and day need two digits.
    const Cas cas[] = {
        {"CNI", {}, {}, pdf, "Type de document invalide."},
        {"cni", QString(256, u'l'), {}, pdf, "Le libellé est trop long."},
        {"cni", {}, "2023-1-5", pdf, "La date d'expiration est invalide (AAAA-MM-JJ)."},
        {"cni", {}, {}, sources.filePath("absent.pdf"), "Fichier introuvable."},
        {"cni", {}, {}, fichier(QStringLiteral("gros.pdf"), 10485761), "Le fichier ne doit pas dépasser 10 Mo."},
        {"cni", {}, {}, fichier(QStringLiteral("x.scr"), 10), "Ce type de fichier est interdit."},
        {"cni", {}, {}, fichier(QStringLiteral("x.HTML"), 10), "Ce type de fichier est interdit."},
        {"cni", {}, {}, fichier(QStringLiteral("macro.xlsm"), 10), "Ce type de fichier est interdit."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.ajouterDocumentEmploye(employe, c.expiration, c.fichier, c.libelle, c.type); }), c.attendu);
    EXPECT_EQ(refus([&] { service.ajouterDocumentEmploye(99999, {}, pdf, {}, QStringLiteral("cni")); }), QStringLiteral("Employé introuvable."));
    // Spaces around the date are trimmed and a blank label becomes no label.
    EXPECT_EQ(service.ajouterDocumentEmploye(employe, QStringLiteral(" 2030-01-01 "), pdf, QStringLiteral("  "), QStringLiteral("cni")),
              QStringLiteral("Document ajouté."));
    const DocumentEmploye d = service.listerDocumentsEmploye(employe).first();
    EXPECT_TRUE(d.chemin.startsWith(QStringLiteral("rh/documents/doc_")));
    EXPECT_TRUE(d.chemin.endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(d.libelle, std::nullopt);
    EXPECT_EQ(d.dateExpiration, QStringLiteral("2030-01-01"));
    QFile a(pdf), b(service.cheminAOuvrir(d.chemin));
    // This has to stop the test: reading two files that failed to open would give two empty
    // arrays, which compare equal.
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two arrays of 10 MB.
    EXPECT_TRUE(a.readAll() == b.readAll());
    EXPECT_EQ(service.supprimerDocumentEmploye(employe, d.id), QStringLiteral("Document supprimé."));
    EXPECT_EQ(refus([&] { service.supprimerDocumentEmploye(employe, d.id); }), QStringLiteral("Document introuvable."));
}

TEST_F(DocumentsTest, CheminsStockesDangereuxNOuvrentRien)
{
    // Covers a parent step, an absolute path, a drive letter, and refused extensions inside the
    // expected folder.
    for (const QString& chemin : {QStringLiteral("../x.pdf"), QStringLiteral("/etc/passwd"), QStringLiteral("C:/x.pdf"),
                                  QStringLiteral("rh/documents/doc_1.scr"), QStringLiteral("rh/documents/doc_1.lnk")})
        EXPECT_FALSE(refus([&] { service.cheminAOuvrir(chemin); }).isEmpty()) << chemin.toStdString();
    // No document was added in this test, so a well-formed path is accepted without the file
    // having to exist.
    EXPECT_TRUE(refus([&] { service.cheminAOuvrir(QStringLiteral("rh/documents/doc_1.pdf")); }).isEmpty());
    connecterAvec({QStringLiteral("rh.employes.view")});
    // The tables hold no document 1, so getting the rights message shows that rights are checked
    // before the lookup.
    EXPECT_EQ(refus([&] { service.supprimerDocumentEmploye(employe, 1); }), refusDroit);
}

TEST_F(DocumentsTest, Recrutement)
{
    ServiceRecrutement r(base());
    EXPECT_EQ(refus([&] { r.enregistrerOffre({}, QStringLiteral(" "), {}, {}, {}, {}, {}, QStringLiteral("brouillon")); }),
              QStringLiteral("Le titre de l'offre est requis."));
    // Zero posts is refused, but leaving the number out is allowed and gives 1, as checked below.
    EXPECT_EQ(refus([&] { r.enregistrerOffre({}, QStringLiteral("T"), {}, {}, 0, {}, {}, QStringLiteral("brouillon")); }),
              QStringLiteral("Le nombre de postes doit être au moins 1."));
    EXPECT_EQ(refus([&] { r.enregistrerOffre({}, QStringLiteral("T"), {}, {}, {}, {}, {}, QStringLiteral("Publiée")); }),
              QStringLiteral("Le statut de l'offre est invalide."));
    EXPECT_EQ(r.enregistrerOffre({}, QStringLiteral(" Vendeur "), {}, {}, {}, QStringLiteral(" 2024-03-01 "), {}, QStringLiteral("publiee")),
              QStringLiteral("Offre créée."));
    const OffreEmploi o = r.listerOffres().first();
    EXPECT_EQ(o.nombrePostes, 1);
    EXPECT_EQ(o.titre, "Vendeur");
    EXPECT_EQ(refus([&] { r.ajouterCandidature(o.id, QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("a b@c.d"), {}); }),
              QStringLiteral("L'adresse e-mail est invalide."));
    r.ajouterCandidature(o.id, QStringLiteral("Nom"), QStringLiteral("Pre"), QStringLiteral("x@y.ci"), {});
    r.ajouterCandidature(o.id, QStringLiteral("Nom"), QStringLiteral("Pre"), QStringLiteral("x@y.ci"), {});
    // The same person applying twice gives two candidate rows; nothing is merged on name or
    // e-mail.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_candidats")), "2");
    const CandidatureRh c = r.listerCandidatures(o.id).first();
    struct Cas { QString date; std::optional<double> note; QString attendu; };
    // The hour needs two digits, must be below 24 and follows a single space. A date alone means
    // midnight, and text after the minutes is dropped, so the last case is stored as 10:00.
    const Cas cas[] = {{"2024-05-10 9:30", {}, "La date de l'entretien est invalide (AAAA-MM-JJ HH:MM)."},
                       {"2024-05-10 24:00", {}, "La date de l'entretien est invalide (AAAA-MM-JJ HH:MM)."},
                       {"2024-05-10  09:30", {}, "La date de l'entretien est invalide (AAAA-MM-JJ HH:MM)."},
                       {"", 20.5, "La note doit être comprise entre 0 et 20."},
                       {"2024-05-10", 12.5, ""},
                       {"2024-05-10 10:00 et plus", {}, ""}};
    for (const Cas& k : cas)
        EXPECT_EQ(refus([&] { r.ajouterEntretien(c.id, k.date, k.note, {}); }), k.attendu) << k.date.toStdString();
    const CandidatureRh avec = r.listerCandidatures(o.id).first();
    // Only the two cases without a message left a row; stopping here on another count protects the
    // indexing below.
    ASSERT_EQ(avec.entretiens.size(), 2);
    EXPECT_EQ(avec.entretiens[0].texte(u"date_entretien"), "2024-05-10 00:00");
    EXPECT_EQ(avec.entretiens[1].texte(u"date_entretien"), "2024-05-10 10:00");
    EXPECT_EQ(r.changerStatutCandidature(c.id, QStringLiteral("embauche"), QStringLiteral(" ")), QStringLiteral("Statut mis à jour."));
    EXPECT_EQ(r.supprimerOffre(o.id), QStringLiteral("Offre supprimée."));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_entretiens")), "0");
    // The application went away with its offer, so its id no longer resolves.
    EXPECT_EQ(refus([&] { r.changerStatutCandidature(c.id, QStringLiteral("recu"), {}); }), QStringLiteral("Candidature introuvable."));
}

} // namespace
