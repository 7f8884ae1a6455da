/*
 * Keeps contract templates and custom variables in the database, and carries the text of an
 * employment contract from generation through editing and sending to signature. Template and
 * contract HTML passes through nettoyerHtml before it is stored. chargerVariablesContrat turns one
 * contract into a map from placeholder to value, which genererContrat fills into a template or
 * clausesStandard lays out as fixed lines. Generating or editing a signed text sets the signature
 * back, and signerContrat wants the very text the signer read. The free functions for dates,
 * amounts, escaping, plain text and PDF touch no database.
 */
#include "hr/services/service_redaction_contrat.h"

#include "accounting/services/contexte_comptable.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "core/donnees/dossier_fichiers.h"
#include "core/valeurs/service_devise_magasin.h"
#include "kit/documents/service_documents.h"
#include "kit/documents/signature_png.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

// Asked by the methods that write templates and variables; the three list methods ask droitLecture
// instead.
const QString droitModeles = QStringLiteral("rh.contrats.modeles");
const QString droitLecture = QStringLiteral("rh.contrats.modeles|rh.contrats.manage");
// At most one default template.
const QLatin1String clePatronDefaut("rh_modeles_contrat_defaut_unique");

// Names are in lower case, so nettoyerHtml lowers a tag before looking it up. Both of its passes
// consult this set: a tag added here is let through with its style attribute and no other.
const QSet<QString>& balisesPermises()
{
    static const QSet<QString> b{"p", "div", "br", "b", "strong", "i", "em", "u", "ul", "ol", "li", "span",
                                 "h1", "h2", "h3", "h4", "h5", "h6"};
    return b;
}

// Expects the property in lower case and the value trimmed, as filtrerStyle hands them over. The
// value itself is compared as written: "center" passes for text-align, "CENTER" does not.
bool valeurStyleAutorisee(const QString& propriete, const QString& valeur)
{
    // Letters and hyphens alone, so font-weight takes "bold" but not "700".
    static const QRegularExpression mot(QStringLiteral("^[a-z-]+$"));
    static const QRegularExpression couleur(QStringLiteral("^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
    // A closed list: "14px" is kept, "13px" and "14PX" are dropped.
    static const QSet<QString> tailles{"12px", "14px", "16px", "18px", "20px", "24px", "28px", "32px"};
    // A font list must match as a whole, quotes and spaces included: "Arial" alone is dropped.
    static const QSet<QString> polices{"'Times New Roman', Georgia, serif", "Arial, Helvetica, sans-serif", "'Courier New', monospace",
                                       "Georgia, serif", "Verdana, Geneva, sans-serif"};
    if (propriete == u"text-align" || propriete == u"font-weight" || propriete == u"font-style" || propriete == u"text-decoration")
        return mot.match(valeur).hasMatch();
    if (propriete == u"color" || propriete == u"background-color")
        return couleur.match(valeur).hasMatch();
    if (propriete == u"font-size")
        return tailles.contains(valeur);
    if (propriete == u"font-family")
        return polices.contains(valeur);
    // A property not named above is refused whatever its value.
    return false;
}

// The limit applies after trimming. Null, empty and blank input all put a null QVariant in sortie,
// which the variable methods then bind as SQL NULL.
QString texteBorne(const std::optional<QString>& texte, int limite, const QString& libelle, QVariant& sortie)
{
    const QString t = texte.value_or(QString()).trimmed();
    if (longueur(t) > limite)
        throw ErreurMetier(libelle + QStringLiteral(" est trop long."));
    sortie = t.isEmpty() ? QVariant() : QVariant(t);
    return t;
}

// Trims before measuring: 255 is accepted, 256 refused, and the trimmed name is what gets stored.
QString nomValide(const QString& nom)
{
    const QString n = nom.trimmed();
    if (n.isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom est obligatoire."));
    if (longueur(n) > 255)
        throw ErreurMetier(QStringLiteral("Le nom est trop long."));
    return n;
}

// The size is checked on the raw input, in UTF-16 units, before the cleaning has to run over it.
// The returned text is the cleaned one, and callers must store that rather than their argument.
QString contenuValide(const QString& contenu)
{
    if (contenu.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le contenu est obligatoire."));
    if (contenu.size() > 2'000'000)
        throw ErreurMetier(QStringLiteral("Le contenu est trop long."));
    return nettoyerHtml(contenu);
}

// Null and empty both become "-"; a value made of spaces stays as it is. clausesStandard compares
// with this "-" to leave lines out, so the two must change together.
QString ouTiret(const std::optional<QString>& v)
{
    return v && !v->isEmpty() ? *v : QStringLiteral("-");
}

} // namespace

// The order is also a contract with chargerVariablesContrat, which pairs its values with these
// entries by index. An entry added, moved or removed here needs the same change there, or values
// land under the wrong placeholder. creerVariable reads the list too, to refuse names already
// taken.
const QList<VariableStandard>& variablesStandard()
{
    static const QList<VariableStandard> v{
        {"{{EMPLOYE_NOM}}", "Nom de famille du salarié"},
        {"{{EMPLOYE_PRENOM}}", "Prénom du salarié"},
        {"{{EMPLOYE_NOM_COMPLET}}", "Nom complet du salarié"},
        {"{{EMPLOYE_MATRICULE}}", "Matricule du salarié"},
        {"{{EMPLOYE_DATE_NAISSANCE}}", "Date de naissance (jj/mm/aaaa)"},
        {"{{EMPLOYE_FONCTION}}", "Fonction du salarié"},
        {"{{POSTE}}", "Intitulé du poste"},
        {"{{DEPARTEMENT}}", "Département"},
        {"{{SERVICE}}", "Service"},
        {"{{TYPE_CONTRAT}}", "Type de contrat (CDI, CDD...)"},
        {"{{DATE_DEBUT}}", "Date de début du contrat"},
        {"{{DATE_FIN}}", "Date de fin (ou \"durée indéterminée\")"},
        {"{{SALAIRE}}", "Salaire (avec devise)"},
        {"{{PRIME}}", "Prime (avec devise)"},
        {"{{HORAIRES}}", "Horaires de travail"},
        {"{{TEMPS_TRAVAIL}}", "Temps de travail"},
        {"{{PERIODE_ESSAI}}", "Période d'essai (en mois)"},
        {"{{SOCIETE_NOM}}", "Nom de la société employeuse"},
        {"{{DATE_AUJOURDHUI}}", "Date du jour (date d'édition du contrat)"}};
    return v;
}

// Splits on ";" then on the first ":", and rewrites what passes in one form: "COLOR:#F00;
// position:fixed; color:red" gives "color: #F00", since position is not a known property and "red"
// is not a hexadecimal colour. An empty result tells nettoyerHtml to write no style at all.
QString filtrerStyle(const QString& style)
{
    QStringList gardees;
    for (const QString& partie : style.split(u';')) {
        // A part without a colon, such as the empty one after a trailing ";", is skipped.
        const qsizetype i = partie.indexOf(u':');
        if (i < 0)
            continue;
        const QString propriete = partie.left(i).trimmed().toLower();
        const QString valeur = partie.mid(i + 1).trimmed();
        if (valeurStyleAutorisee(propriete, valeur))
            gardees << propriete + QStringLiteral(": ") + valeur;
    }
    return gardees.join(QStringLiteral("; "));
}

// Two passes after the comments are gone: the first drops tags outside the set, the second
// rebuilds the opening tags from their name and filtered style. For example <P class="x"
// style="color:#F00;top:0">Hi</P><script>a</script> gives <p style="color: #F00">Hi</P>a: closing
// tags keep their case, and the text inside a dropped element stays as text.
QString nettoyerHtml(const QString& texte)
{
    // The dot matches line breaks too, so a comment over several lines goes; the lazy match stops
    // at the first end mark and spares the text between two comments.
    static const QRegularExpression commentaire(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression balise(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)([^>]*)>"));
    static const QRegularExpression ouvrante(QStringLiteral("<(\\w+)([^>]*)>"));
    static const QRegularExpression attributStyle(QStringLiteral("style\\s*=\\s*\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    QString t = texte;
    t.remove(commentaire);
    QString filtre;
    qsizetype pos = 0;
    for (auto it = balise.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the previous tag and this one; pos then moves past the tag
        // whether it was kept or not.
        filtre += t.mid(pos, m.capturedStart() - pos);
        if (balisesPermises().contains(m.captured(2).toLower()))
            filtre += m.captured(0);
        pos = m.capturedEnd();
    }
    filtre += t.mid(pos);
    QString r;
    pos = 0;
    for (auto it = ouvrante.globalMatch(filtre); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += filtre.mid(pos, m.capturedStart() - pos);
        const QString nom = m.captured(1).toLower();
        // The name is tested again because dropping a tag can join its neighbours into a new one:
        // "<<x>script>" leaves "<script>" after the first pass, and it is dropped here.
        if (balisesPermises().contains(nom)) {
            // A style in double quotes is the one attribute looked for; the rest vanish because
            // the tag is written anew. A self-closed <br/> comes out as <br>.
            const QRegularExpressionMatch s = attributStyle.match(m.captured(2));
            const QString style = s.hasMatch() ? filtrerStyle(s.captured(1)) : QString();
            // toHtmlEscaped leaves single quotes alone, so the quoted font names still match their
            // list when genererContrat cleans an already cleaned template again.
            r += style.isEmpty() ? u'<' + nom + u'>' : u'<' + nom + QStringLiteral(" style=\"") + style.toHtmlEscaped() + QStringLiteral("\">");
        }
        pos = m.capturedEnd();
    }
    r += filtre.mid(pos);
    return r.trimmed();
}

QString formaterDateContrat(const std::optional<QString>& date)
{
    // The date is cut by position, not parsed: "2024-03-15 10:00:00" gives "15/03/2024", and the
    // time part is ignored.
    if (!date || date->size() < 10)
        return QStringLiteral("-");
    return date->mid(8, 2) + u'/' + date->mid(5, 2) + u'/' + date->left(4);
}

QString formaterMontantContrat(double montant)
{
    const qint64 c = centimes(montant);
    // The sign is set aside before the division: for -0.50, c is -50 and c / 100 would be 0,
    // losing the minus. With a = 50 the result is "-0.50".
    const bool negatif = c < 0;
    const qint64 a = negatif ? -c : c;
    QString entier = QString::number(a / 100);
    // Inserts from the right so that earlier positions stay valid: "1250000" takes a comma at 4,
    // then at 1. Stopping at i > 0 keeps "250" from becoming ",250".
    for (qsizetype i = entier.size() - 3; i > 0; i -= 3)
        entier.insert(i, u',');
    return (negatif ? QStringLiteral("-") : QString()) + entier + u'.' + QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
}

QString echapperHtml(const QString& texte)
{
    QString r = texte.toHtmlEscaped();
    // Done after toHtmlEscaped: the other way round, the "&" of the new entity would itself be
    // escaped.
    r.replace(u'\'', QStringLiteral("&#39;"));
    return r;
}

// Replaces one key after another in the map's order, working on the text the previous key left.
// genererContrat goes through remplacerVariables instead.
QString remplirPatron(const QString& contenu, const QMap<QString, QString>& valeurs)
{
    QString r = contenu;
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it)
        r.replace(it.key(), echapperHtml(it.value()));
    return r;
}

QString remplacerVariables(const QString& texte, const QMap<QString, QString>& valeurs, bool echapper)
{
    // Without keys the pattern would be empty and match at every position, so the text is returned
    // untouched.
    if (valeurs.isEmpty())
        return texte;
    QStringList cles = valeurs.keys();
    // An alternation takes the first branch that matches, not the longest. With keys "AB" and
    // "ABC", the text "ABC" must meet "ABC" first, or it would become the value of "AB" followed
    // by "C".
    std::stable_sort(cles.begin(), cles.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList motifs;
    // The braces of the placeholders have a meaning in a regular expression, so keys are escaped
    // to match literally.
    for (const QString& c : cles)
        motifs << QRegularExpression::escape(c);
    const QRegularExpression alternance(motifs.join(u'|'));
    QString r;
    qsizetype pos = 0;
    for (auto it = alternance.globalMatch(texte); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += texte.mid(pos, m.capturedStart() - pos);
        // The match comes from the alternation of the keys, so the lookup finds an entry. Values
        // go to r while the search runs on texte: a value that reads "{{POSTE}}" stays as typed.
        const QString v = valeurs.value(m.captured(0));
        r += echapper ? echapperHtml(v) : v;
        pos = m.capturedEnd();
    }
    return r + texte.mid(pos);
}

// The order of the steps matters: line ends are taken from the tags before these are removed, and
// entities are decoded after, so that "&lt;b&gt;" shows as "<b>" instead of being stripped as a
// tag.
QString htmlVersTexte(const QString& texte)
{
    static const QRegularExpression br(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fin(QStringLiteral("</(p|div|li|h[1-6])>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression balise(QStringLiteral("<[^>]*>"));
    static const QRegularExpression lignes(QStringLiteral("\n{3,}"));
    QString t = texte;
    t.replace(br, QStringLiteral("\n"));
    t.replace(fin, QStringLiteral("\n"));
    t.remove(balise);
    t.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    t.replace(QStringLiteral("&#039;"), QStringLiteral("'"));
    t.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // Decoded last: "&amp;lt;" must give "&lt;", the text that was typed, and an earlier decoding
    // would turn it into "<".
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // Three or more line breaks become two, which leaves at most one empty line between
    // paragraphs.
    t.replace(lignes, QStringLiteral("\n\n"));
    return t.trimmed();
}

// Takes plain text, as htmlVersTexte returns it: markup is escaped and would print as characters.
// The document is laid out as one tall strip, then painted page by page into a buffer in memory.
QByteArray genererPdfContrat(const QString& texte)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&tampon);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(40, 40, 40, 40), QPageLayout::Point);
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Contrat de travail"));
    QTextDocument doc;
    QFont police(QStringLiteral("sans-serif"));
    police.setStyleHint(QFont::SansSerif);
    police.setPointSizeF(11);
    doc.setDefaultFont(police);
    QString html;
    // Escaped because the line goes into HTML again. An empty line gets a non-breaking space so
    // that its paragraph has content to lay out.
    for (const QString& ligne : texte.split(u'\n'))
        html += QStringLiteral("<p style=\"margin:0\">") + (ligne.isEmpty() ? QStringLiteral("&nbsp;") : ligne.toHtmlEscaped()) + QStringLiteral("</p>");
    doc.setHtml(html);
    QPainter peintre(&pdf);
    // Set before the page size and the page count: the layout then measures the font at the
    // writer's 300 dpi, in the same units as pdf.width() and pdf.height().
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setPageSize(QSizeF(pdf.width(), pdf.height()));
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        // The writer opens with a first page, so a new one is asked for from the second on.
        if (i > 0)
            pdf.newPage();
        peintre.save();
        // Page i is a window on the strip: the painter moves up by i heights and the rectangle, in
        // document coordinates, limits drawing to that slice. For i = 1 it runs from one height to
        // two.
        peintre.translate(0, -i * pdf.height());
        doc.drawContents(&peintre, QRectF(0, i * pdf.height(), pdf.width(), pdf.height()));
        peintre.restore();
    }
    // Ending the painting completes the PDF in octets, so it must come before the return.
    peintre.end();
    return octets;
}

// The database is held by reference and must outlive the service. An empty folder falls back on
// dossierFichiers(); signerContrat puts the signature images there.
ServiceRedactionContrat::ServiceRedactionContrat(BaseDonnees& base, QString dossier)
    : base_(base), dossier_(dossier.isEmpty() ? dossierFichiers() : std::move(dossier))
{
}

Lignes ServiceRedactionContrat::listerPatrons()
{
    exigerDroit(droitLecture);
    // The default template comes first, and id settles equal names so that the order is stable.
    return base_.requete(QStringLiteral("SELECT * FROM rh_modeles_contrat ORDER BY par_defaut DESC, nom, id"));
}

Lignes ServiceRedactionContrat::listerPatronsActifs()
{
    exigerDroit(droitLecture);
    return base_.requete(QStringLiteral("SELECT * FROM rh_modeles_contrat WHERE actif = 1 ORDER BY par_defaut DESC, nom, id"));
}

Lignes ServiceRedactionContrat::listerVariables()
{
    exigerDroit(droitLecture);
    return base_.requete(QStringLiteral("SELECT * FROM rh_variables_contrat_personnalisees ORDER BY jeton"));
}

// The checks run before the transaction, so a refused name or text writes nothing, and a replay
// reuses n and c. A new template starts active.
QString ServiceRedactionContrat::creerPatron(const QString& nom, const QString& contenu, bool parDefaut)
{
    exigerDroit(droitModeles);
    const QString n = nomValide(nom);
    const QString c = contenuValide(contenu);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (parDefaut)
            cx.executer(QStringLiteral("UPDATE rh_modeles_contrat SET par_defaut = 0, updated_at = NOW() WHERE par_defaut = 1"));
        // The clearing skips a default another workstation set and has not committed yet: the key waits for it, and the replay clears it.
        doublonEnConflit(clePatronDefaut, [&] {
            cx.executer(QStringLiteral("INSERT INTO rh_modeles_contrat (nom, contenu, par_defaut, actif, created_at, updated_at) "
                                       "VALUES (:n, :c, :d, 1, NOW(), NOW())"),
                        {{"n", n}, {"c", c}, {"d", parDefaut ? 1 : 0}});
        });
        return QStringLiteral("Patron de contrat créé.");
    });
}

// Unticking the default, or deactivating the template that holds it, leaves genererContrat without
// one, and it then writes the standard clauses.
QString ServiceRedactionContrat::modifierPatron(qint64 id, const QString& nom, const QString& contenu, bool parDefaut, bool actif)
{
    exigerDroit(droitModeles);
    const QString n = nomValide(nom);
    const QString c = contenuValide(contenu);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locks the row for the rest of the transaction and tells a missing template apart, which
        // the UPDATE below would pass over without an error.
        if (cx.executer(QStringLiteral("SELECT id FROM rh_modeles_contrat WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Patron introuvable."));
        // The edited row is left out because the next UPDATE sets its flag anyway. The others must
        // be cleared first, since the unique key accepts one default.
        if (parDefaut)
            cx.executer(QStringLiteral("UPDATE rh_modeles_contrat SET par_defaut = 0, updated_at = NOW() WHERE par_defaut = 1 AND id <> :i"),
                        {{"i", id}});
        doublonEnConflit(clePatronDefaut, [&] {
            cx.executer(QStringLiteral("UPDATE rh_modeles_contrat SET nom = :n, contenu = :c, par_defaut = :d, actif = :a, updated_at = NOW() "
                                       "WHERE id = :i"),
                        {{"n", n}, {"c", c}, {"d", parDefaut ? 1 : 0}, {"a", actif ? 1 : 0}, {"i", id}});
        });
        return QStringLiteral("Patron de contrat mis à jour.");
    });
}

QString ServiceRedactionContrat::supprimerPatron(qint64 id)
{
    exigerDroit(droitModeles);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The callback receives the counts of rows that refer to the template and throws while
        // contracts use it: with three of them the message says "3 contrat(s)".
        supprimerReference(cx, QStringLiteral("rh_modeles_contrat"), id, QStringLiteral("Patron introuvable."),
                           [](const Ligne&, const Dependances& d) {
                               if (const qint64 n = d.n(QStringLiteral("rh_contrats.modele_contrat_id")); n > 0)
                                   throw ErreurMetier(
                                       QStringLiteral("Impossible de supprimer ce patron : il est utilisé par %1 contrat(s).").arg(n));
                           });
        return QStringLiteral("Patron de contrat supprimé.");
    });
}

// The name is stored without braces; chargerVariablesContrat adds them when it builds the map.
QString ServiceRedactionContrat::creerVariable(const QString& jeton, const std::optional<QString>& description,
                                               const std::optional<QString>& valeur)
{
    exigerDroit(droitModeles);
    const QString j = jeton.trimmed();
    if (j.isEmpty() || longueur(j) > 100)
        throw ErreurMetier(QStringLiteral("Le jeton est obligatoire (100 caractères maximum)."));
    // "CLAUSE_2" passes, "2CLAUSE" and "clause" do not. The allowed characters also mean nothing
    // to the HTML cleaning, so the placeholder survives it in a template.
    static const QRegularExpression motif(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (!motif.match(j).hasMatch())
        throw ErreurMetier(QStringLiteral("Le jeton doit commencer par une lettre majuscule et ne contenir que des lettres majuscules, "
                                          "chiffres et underscores (ex. PREAVIS, CLAUSE_2)."));
    // A custom variable of the same name would replace the standard value in the map, where custom
    // entries are inserted last.
    for (const VariableStandard& v : variablesStandard())
        if (v.jeton == QStringLiteral("{{") + j + QStringLiteral("}}"))
            throw ErreurMetier(QStringLiteral("Ce nom de variable est déjà utilisé par une variable du catalogue standard."));
    QVariant d, v;
    texteBorne(description, 255, QStringLiteral("La description"), d);
    texteBorne(valeur, 2000, QStringLiteral("La valeur"), v);
    const QString doublon = QStringLiteral("Ce jeton existe déjà.");
    // Two workstations can both pass the SELECT before either inserts, so refuserDoublon is given
    // the same message for the INSERT as the check throws.
    return refuserDoublon(doublon, [&] {
        if (!base_.requete(QStringLiteral("SELECT id FROM rh_variables_contrat_personnalisees WHERE jeton = :j"), {{"j", j}}).isEmpty())
            throw ErreurMetier(doublon);
        base_.executer(QStringLiteral("INSERT INTO rh_variables_contrat_personnalisees (jeton, description, valeur, created_at, updated_at) "
                                      "VALUES (:j, :d, :v, NOW(), NOW())"),
                       {{"j", j}, {"d", d}, {"v", v}});
        return QStringLiteral("Variable créée.");
    });
}

// The name cannot be changed here, so templates that use it still find their variable. An emptied
// value is stored as NULL and fills in as "-".
QString ServiceRedactionContrat::modifierVariable(qint64 id, const std::optional<QString>& description, const std::optional<QString>& valeur)
{
    exigerDroit(droitModeles);
    QVariant d, v;
    texteBorne(description, 255, QStringLiteral("La description"), d);
    texteBorne(valeur, 2000, QStringLiteral("La valeur"), v);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (cx.executer(QStringLiteral("SELECT id FROM rh_variables_contrat_personnalisees WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Variable introuvable."));
        cx.executer(QStringLiteral("UPDATE rh_variables_contrat_personnalisees SET description = :d, valeur = :v, updated_at = NOW() WHERE id = :i"),
                    {{"d", d}, {"v", v}, {"i", id}});
        return QStringLiteral("Variable modifiée.");
    });
}

// An id that no longer exists gives the same message. Contracts already generated keep their text;
// a template that still names the variable shows the raw placeholder in later contracts, as the
// map has no such key.
QString ServiceRedactionContrat::supprimerVariable(qint64 id)
{
    exigerDroit(droitModeles);
    base_.executer(QStringLiteral("DELETE FROM rh_variables_contrat_personnalisees WHERE id = :i"), {{"i", id}});
    return QStringLiteral("Variable supprimée.");
}

QMap<QString, QString> ServiceRedactionContrat::chargerVariablesContrat(qint64 contratId, const QDate& aujourdhui)
{
    // The values carry salaries: the contracts right.
    exigerDroit(QStringLiteral("rh.contrats.manage"));
    // The employee is a plain join and must exist; type, post, department and services are left
    // joins, so a contract without them still loads and shows "-".
    const Lignes l = base_.requete(QStringLiteral(
                                       "SELECT c.*, e.nom AS enom, e.prenom AS eprenom, e.matricule, e.date_naissance, e.fonction, "
                                       "t.libelle AS tlib, p.titre AS ptitre, de.nom AS dep_employe, se.nom AS serv_employe, "
                                       "sp.nom AS serv_poste, dp.nom AS dep_poste FROM rh_contrats c JOIN rh_employes e ON e.id = c.employe_id "
                                       "LEFT JOIN rh_types_contrat t ON t.id = c.type_contrat_id LEFT JOIN rh_postes p ON p.id = c.poste_id "
                                       "LEFT JOIN rh_departements de ON de.id = e.departement_id LEFT JOIN rh_services se ON se.id = e.service_id "
                                       "LEFT JOIN rh_services sp ON sp.id = p.service_id LEFT JOIN rh_departements dp ON dp.id = sp.departement_id "
                                       "WHERE c.id = :i"),
                                   {{"i", contratId}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Contrat introuvable."));
    const Ligne& c = l.first();
    const QString devise = lireDeviseMagasin(base_);
    const Lignes societe = base_.requete(QStringLiteral("SELECT nom FROM societes LIMIT 1"));
    // Amounts carry the currency: a salary of 1250000 reads "1,250,000.00" followed by devise.
    const auto montant = [&](QStringView col) { return formaterMontantContrat(lireDecimal(c.valeur(col))) + u' ' + devise; };
    const double prime = lireDecimal(c.valeur(u"prime"));
    const qint64 essai = lireEntier(c.valeur(u"periode_essai_mois"));
    // The employee's own department wins; when it is null, that of the service the post belongs to
    // is used. The service below follows the same rule.
    const std::optional<QString> departement = c.estNul(u"dep_employe") ? c.valeur(u"dep_poste") : c.valeur(u"dep_employe");
    const std::optional<QString> service = c.estNul(u"serv_employe") ? c.valeur(u"serv_poste") : c.valeur(u"serv_employe");
    // One value for each entry of variablesStandard(), in the same order. They are raw text:
    // clausesStandard and genererContrat escape them. A zero bonus or trial period becomes "-",
    // while a trial of 3 gives "3 mois".
    const QStringList valeurs{
        ouTiret(c.valeur(u"enom")),
        ouTiret(c.valeur(u"eprenom")),
        (c.texte(u"eprenom") + u' ' + c.texte(u"enom")).trimmed(),
        ouTiret(c.valeur(u"matricule")),
        formaterDateContrat(c.valeur(u"date_naissance")),
        ouTiret(c.valeur(u"fonction")),
        ouTiret(c.valeur(u"ptitre")),
        ouTiret(departement),
        ouTiret(service),
        c.valeur(u"tlib") && !c.texte(u"tlib").isEmpty() ? c.texte(u"tlib").toUpper() : QStringLiteral("-"),
        formaterDateContrat(c.valeur(u"date_debut")),
        c.estNul(u"date_fin") ? QStringLiteral("durée indéterminée") : formaterDateContrat(c.valeur(u"date_fin")),
        montant(u"salaire"),
        prime != 0 ? montant(u"prime") : QStringLiteral("-"),
        ouTiret(c.valeur(u"horaires")),
        ouTiret(c.valeur(u"temps_travail")),
        essai != 0 ? QString::number(essai) + QStringLiteral(" mois") : QStringLiteral("-"),
        societe.isEmpty() ? QStringLiteral("-") : ouTiret(societe.first().valeur(u"nom")),
        aujourdhui.toString(QStringLiteral("dd/MM/yyyy"))};
    QMap<QString, QString> r;
    for (int i = 0; i < variablesStandard().size(); ++i)
        r.insert(variablesStandard().at(i).jeton, valeurs.at(i));
    // A custom variable without a value still gets an entry, "-", so its placeholder does not
    // remain in the contract.
    for (const Ligne& v : base_.requete(QStringLiteral("SELECT jeton, valeur FROM rh_variables_contrat_personnalisees ORDER BY jeton")))
        r.insert(QStringLiteral("{{") + v.texte(u"jeton") + QStringLiteral("}}"), ouTiret(v.valeur(u"valeur")));
    return r;
}

// A missing contract gives nullopt here, where the methods that write throw. The clauses come back
// exactly as stored, the form signerContrat compares with.
std::optional<DocumentContrat> ServiceRedactionContrat::lireDocumentContrat(qint64 contratId)
{
    exigerDroit(QStringLiteral("rh.contrats.manage"));
    const Lignes l = base_.requete(QStringLiteral("SELECT id, clauses, modele_contrat_id, signature_electronique_statut, "
                                                  "signature_electronique_date, signature_chemin FROM rh_contrats WHERE id = :i"),
                                   {{"i", contratId}});
    if (l.isEmpty())
        return std::nullopt;
    DocumentContrat d;
    d.id = contratId;
    d.clauses = l.first().texte(u"clauses");
    d.modeleId = entierColonne(l.first(), u"modele_contrat_id");
    d.statut = l.first().valeur(u"signature_electronique_statut");
    d.dateSignature = l.first().valeur(u"signature_electronique_date");
    d.cheminSignature = l.first().valeur(u"signature_chemin");
    return d;
}

QString ServiceRedactionContrat::clausesStandard(qint64 contratId)
{
    // Values written as entities, so that a name holding "<" reads back as typed.
    QMap<QString, QString> v = chargerVariablesContrat(contratId);
    // The tests below still work after escaping, since neither "-" nor "durée indéterminée" holds
    // a character that changes.
    for (QString& valeur : v)
        valeur = echapperHtml(valeur);
    const QString type = v.value("{{TYPE_CONTRAT}}");
    QStringList l{QStringLiteral("CONTRAT DE TRAVAIL - ") + (type == u"-" ? QString() : type),
                  QString(),
                  QStringLiteral("Entre l'employeur et ") + v.value("{{EMPLOYE_NOM_COMPLET}}") + QStringLiteral(", ci-après désigné « le salarié »."),
                  QString(),
                  QStringLiteral("Poste : ") + v.value("{{POSTE}}"),
                  QStringLiteral("Fonction : ") + v.value("{{EMPLOYE_FONCTION}}"),
                  QString(),
                  QStringLiteral("Date de début : ") + v.value("{{DATE_DEBUT}}"),
                  v.value("{{DATE_FIN}}") == QStringLiteral("durée indéterminée") ? QStringLiteral("Durée indéterminée.")
                                                                                 : QStringLiteral("Date de fin : ") + v.value("{{DATE_FIN}}"),
                  QString(),
                  QStringLiteral("Salaire : ") + v.value("{{SALAIRE}}")};
    // A bonus or trial period of "-" drops its line; hours and working time are written even when
    // they read "-".
    if (v.value("{{PRIME}}") != u"-")
        l << QStringLiteral("Prime : ") + v.value("{{PRIME}}");
    l << QStringLiteral("Horaires : ") + v.value("{{HORAIRES}}") << QStringLiteral("Temps de travail : ") + v.value("{{TEMPS_TRAVAIL}}");
    if (v.value("{{PERIODE_ESSAI}}") != u"-")
        l << QStringLiteral("Période d'essai : ") + v.value("{{PERIODE_ESSAI}}");
    l << QString()
      << QStringLiteral("Le salarié s'engage à exécuter les tâches liées à son poste avec diligence et à respecter le règlement "
                        "intérieur de l'entreprise.");
    return l.join(u'\n');
}

// The text comes from the chosen template, else from the active default, else from
// clausesStandard. Values are gathered before the transaction, so a replay reuses them and reads
// just the contract and template rows again.
QString ServiceRedactionContrat::genererContrat(qint64 contratId, std::optional<qint64> modeleId)
{
    exigerDroit(QStringLiteral("rh.contrats.manage"));
    const QMap<QString, QString> variables = chargerVariablesContrat(contratId);
    // Prepared whenever no template was chosen, and left unused if an active default is found
    // below.
    const QString standard = modeleId ? QString() : clausesStandard(contratId);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (cx.executer(QStringLiteral("SELECT id FROM rh_contrats WHERE id = :i FOR UPDATE"), {{"i", contratId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Contrat introuvable."));
        // The template read in the transaction, behind its guard, which its deletion writes too.
        std::optional<qint64> idModele = modeleId;
        // idModele starts again from modeleId on each run, so a replay looks for the default anew.
        if (!idModele)
            for (const Ligne& d : cx.executer(QStringLiteral("SELECT id FROM rh_modeles_contrat WHERE actif = 1 AND par_defaut = 1 "
                                                             "ORDER BY id LIMIT 1"))
                                      .lignes)
                idModele = lireEntier(d.valeur(u"id"));
        const std::optional<Ligne> m =
            idModele ? std::optional<Ligne>(exigerReference(cx, QStringLiteral("rh_modeles_contrat"), *idModele,
                                                            QStringLiteral("Patron introuvable.")))
                     : std::nullopt;
        // Template values escaped, then the whole text sanitised again.
        const QString texte = m ? nettoyerHtml(remplacerVariables(m->texte(u"contenu"), variables, true)) : standard;
        // Standard clauses store a null template, so they do not hold back the deletion of any.
        const QVariant modele = m ? QVariant(*idModele) : QVariant();
        // A new text is not what was signed: the signature goes as with an edit.
        cx.executer(QStringLiteral("UPDATE rh_contrats SET clauses = :c, modele_contrat_id = :m, signature_electronique_statut = 'genere', "
                                   "signature_electronique_date = NULL, signature_chemin = NULL, updated_at = NOW() WHERE id = :i"),
                    {{"c", texte}, {"m", modele}, {"i", contratId}});
        return QStringLiteral("Contrat généré.");
    });
}

QString ServiceRedactionContrat::modifierClauses(qint64 contratId, const QString& texte)
{
    exigerDroit(QStringLiteral("rh.contrats.manage"));
    if (texte.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le contenu est obligatoire."));
    if (texte.size() > 2'000'000)
        throw ErreurMetier(QStringLiteral("Le contenu est trop long."));
    const QString propre = nettoyerHtml(texte);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT signature_electronique_statut FROM rh_contrats WHERE id = :i FOR UPDATE"),
                                     {{"i", contratId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Contrat introuvable."));
        // Read under the row lock, so a signature cannot be recorded between this test and the
        // update. A text that was sent but not signed keeps its status.
        const bool signe = l.first().texte(u"signature_electronique_statut") == QLatin1String("signe");
        cx.executer(signe ? QStringLiteral("UPDATE rh_contrats SET clauses = :c, signature_electronique_statut = 'genere', "
                                           "signature_electronique_date = NULL, signature_chemin = NULL, updated_at = NOW() WHERE id = :i")
                          : QStringLiteral("UPDATE rh_contrats SET clauses = :c, updated_at = NOW() WHERE id = :i"),
                    {{"c", propre}, {"i", contratId}});
        return signe ? QStringLiteral("Contrat modifié. La signature précédente a été invalidée : une nouvelle signature est requise.")
                     : QStringLiteral("Contrat modifié.");
    });
}

// Marking a sent contract again is allowed; a signed one is refused, as the update would overwrite
// its status.
QString ServiceRedactionContrat::marquerEnvoye(qint64 contratId)
{
    exigerDroit(QStringLiteral("rh.contrats.manage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT clauses, signature_electronique_statut FROM rh_contrats WHERE id = :i FOR UPDATE"),
                                     {{"i", contratId}})
                             .lignes;
        // A contract that does not exist and one without text get the same message.
        if (l.isEmpty() || l.first().texte(u"clauses").isEmpty())
            throw ErreurMetier(QStringLiteral("Aucun contrat généré."));
        if (l.first().texte(u"signature_electronique_statut") == QLatin1String("signe"))
            throw ErreurMetier(QStringLiteral("Ce contrat est déjà signé."));
        cx.executer(QStringLiteral("UPDATE rh_contrats SET signature_electronique_statut = 'envoye', updated_at = NOW() WHERE id = :i"),
                    {{"i", contratId}});
        return QStringLiteral("Contrat marqué comme envoyé.");
    });
}

// The row lock, the comparison and the update share one transaction, so the text cannot change
// between the check and the signature. The image is a file outside the database, which a rollback
// does not undo: it is removed by hand on replay and on failure.
QString ServiceRedactionContrat::signerContrat(qint64 contratId, const QString& signature, const QString& clausesLues)
{
    exigerDroit(QStringLiteral("rh.contrats.manage"));
    decoderSignature(signature);  // the format refusals before anything is read or written
    const ServiceDocuments documents(dossier_);
    // Declared outside the lambda so that a replay and the catch block can find the file an
    // earlier attempt wrote.
    QString chemin;
    try {
        // Replayed after a cluster's conflict with an edit: the edited text is then refused as on one server.
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // The earlier attempt was rolled back but its image is still on disk. Clearing the
            // path also keeps the catch block from removing the same file twice if a check below
            // throws.
            if (!chemin.isEmpty()) {
                QFile::remove(documents.cheminAbsolu(chemin));
                chemin.clear();
            }
            const Lignes l = cx.executer(QStringLiteral("SELECT clauses FROM rh_contrats WHERE id = :i FOR UPDATE"), {{"i", contratId}}).lignes;
            if (l.isEmpty() || l.first().texte(u"clauses").isEmpty())
                throw ErreurMetier(QStringLiteral("Aucun contrat généré."));
            // An exact comparison with the stored HTML: the caller must pass the clauses as
            // lireDocumentContrat returned them, not their htmlVersTexte form.
            if (l.first().texte(u"clauses") != clausesLues)
                throw ErreurMetier(QStringLiteral("Le contrat a été modifié : relisez-le avant de signer."));
            // Written after the checks, so a refusal leaves no file of this attempt behind.
            chemin = documents.enregistrerSignature(signature);
            cx.executer(QStringLiteral("UPDATE rh_contrats SET signature_electronique_statut = 'signe', signature_electronique_date = NOW(), "
                                       "signature_chemin = :p, updated_at = NOW() WHERE id = :i"),
                        {{"p", chemin}, {"i", contratId}});
            return QStringLiteral("Contrat signé électroniquement.");
        });
    } catch (...) {
        // The image of a signature that was not recorded names nothing: it goes.
        if (!chemin.isEmpty())
            QFile::remove(documents.cheminAbsolu(chemin));
        // The original error goes on to the caller once the file is removed.
        throw;
    }
}
