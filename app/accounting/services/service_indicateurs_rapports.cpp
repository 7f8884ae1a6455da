// The four accounting reports of ServiceIndicateursComptables.

#include "accounting/services/service_exercices.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <cmath>
#include <stdexcept>

namespace {

const QString droitRapports = QStringLiteral("comptabilite.view");

QList<ParametreEtat> parametresLivre()
{
    return {{QStringLiteral("exercice"), QStringLiteral("Exercice (année ou libellé, vide = courant)")},
            {QStringLiteral("compte_debut"), QStringLiteral("Compte début")},
            {QStringLiteral("compte_fin"), QStringLiteral("Compte fin")},
            {QStringLiteral("classe"), QStringLiteral("Classe (ex. 4)")},
            {QStringLiteral("du"), QStringLiteral("Du"), TypeParam::date},
            {QStringLiteral("au"), QStringLiteral("Au"), TypeParam::date},
            {QStringLiteral("journal"), QStringLiteral("Journal (code)")},
            {QStringLiteral("piece"), QStringLiteral("N° de pièce")}};
}

QString datePartieIndicateurs(const QString& t) { return t.section(u' ', 0, 0); }

} // namespace

QList<DefinitionEtat> ServiceIndicateursComptables::definitionsEtats()
{
    const QString categorie = QStringLiteral("Comptabilité");
    QList<ParametreEtat> balance = parametresLivre().mid(0, 7);
    balance << ParametreEtat{QStringLiteral("mode"),
                             QStringLiteral("Colonnes"),
                             TypeParam::choix,
                             {{QStringLiteral("4"), QStringLiteral("4 colonnes")},
                              {QStringLiteral("6"), QStringLiteral("6 colonnes (avec soldes initiaux)")}},
                             QStringLiteral("4")};
    return {{QStringLiteral("compta_grand_livre"), categorie, QStringLiteral("Grand livre"), droitRapports, parametresLivre()},
            {QStringLiteral("compta_balance"), categorie, QStringLiteral("Balance des comptes"), droitRapports, balance},
            {QStringLiteral("compta_bilan"), categorie, QStringLiteral("Bilan (simplifié)"), droitRapports, {}},
            {QStringLiteral("compta_resultat"), categorie, QStringLiteral("Compte de résultat (simplifié)"), droitRapports, {}}};
}

ResultatRapport ServiceIndicateursComptables::produireEtat(const QString& code, const QVariantMap& parametres)
{
    if (code == u"compta_grand_livre")
        return grandLivre(parametres);
    if (code == u"compta_balance")
        return balanceComptes(parametres);
    if (code == u"compta_bilan")
        return bilanSimplifie();
    if (code == u"compta_resultat")
        return compteResultatSynthese();
    throw std::logic_error(QStringLiteral("État inconnu : %1").arg(code).toStdString());
}

Ligne ServiceIndicateursComptables::trouverExercice(const QString& texte)
{
    const QString t = texte.trimmed();
    const Lignes lignes = base_.requete(QStringLiteral("SELECT * FROM exercices_comptables ORDER BY date_debut DESC"));
    if (!t.isEmpty()) {
        for (const Ligne& l : lignes)
            if (l.texte(u"date_debut").startsWith(t) || l.texte(u"libelle") == t)
                return l;
        throw ErreurMetier(QStringLiteral("Exercice introuvable : ") + t);
    }
    const std::optional<qint64> id = ServiceExercices(base_).idExerciceCourant();
    if (id)
        for (const Ligne& l : lignes)
            if (lireEntier(l.valeur(u"id")) == *id)
                return l;
    throw ErreurMetier(QStringLiteral("Aucun exercice comptable ne couvre la date du jour."));
}

QString ServiceIndicateursComptables::compteConfigure(const QString& cle, const QString& defaut)
{
    const Lignes l = base_.requete(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = :c"), {{"c", cle}});
    if (l.isEmpty())
        return defaut;
    const QString v = l.first().texte(u"valeur").trimmed();
    return v.isEmpty() || v == u"0" ? defaut : v;
}

double ServiceIndicateursComptables::soldeCompte(const QString& numeroCompte, qint64 exerciceId)
{
    const Lignes c = base_.requete(QStringLiteral("SELECT id, is_debit FROM plans_comptables WHERE numero_compte = :n"),
                                   {{"n", numeroCompte}});
    if (c.isEmpty())
        return 0.0;
    const Lignes s = base_.requete(
        QStringLiteral("SELECT SUM(CASE WHEN sens = 'debit' THEN montant ELSE 0 END) AS d, SUM(CASE WHEN sens = 'credit' THEN "
                       "montant ELSE 0 END) AS c FROM ecritures_comptables WHERE plan_comptable_id = :p AND exercice_id = :e "
                       "AND is_valide = 1 AND deleted_at IS NULL"),
        {{"p", c.first().texte(u"id")}, {"e", exerciceId}});
    const double d = s.isEmpty() ? 0.0 : lireDecimal(s.first().valeur(u"d"));
    const double cr = s.isEmpty() ? 0.0 : lireDecimal(s.first().valeur(u"c"));
    return c.first().texte(u"is_debit") == u"1" ? d - cr : cr - d;
}

ResultatRapport ServiceIndicateursComptables::grandLivre(const QVariantMap& parametres)
{
    exigerDroit(droitRapports);
    const Ligne exercice = trouverExercice(parametreRapport(parametres, QStringLiteral("exercice")));
    const std::optional<QString> du = lireDateOptionnelle(parametreRapport(parametres, QStringLiteral("du")), QStringLiteral("Du"));
    const std::optional<QString> au = lireDateOptionnelle(parametreRapport(parametres, QStringLiteral("au")), QStringLiteral("Au"));
    auto [filtre, valeurs] = construireFiltreComptes(parametres);
    valeurs.insert(QStringLiteral("e"), exercice.texte(u"id"));
    const QString journal = parametreRapport(parametres, QStringLiteral("journal"));
    const QString piece = parametreRapport(parametres, QStringLiteral("piece"));
    QString conditionJournal;
    if (!journal.isEmpty()) {
        conditionJournal = QStringLiteral(" AND j.code = :jr");
        valeurs.insert(QStringLiteral("jr"), journal);
    }
    QString conditions = conditionJournal;
    if (du) {
        conditions += QStringLiteral(" AND e.date_ecriture >= :du");
        valeurs.insert(QStringLiteral("du"), *du);
    }
    if (au) {
        conditions += QStringLiteral(" AND e.date_ecriture <= :au");
        valeurs.insert(QStringLiteral("au"), *au);
    }
    QVariantMap valeursLignes = valeurs;
    if (!piece.isEmpty()) {
        conditions += QStringLiteral(" AND e.numero_piece LIKE :pc");
        valeursLignes.insert(QStringLiteral("pc"), motifContient(piece));
    }
    const Lignes lignes = base_.requete(
        QStringLiteral("SELECT p.id AS cid, p.numero_compte, p.libelle AS clibelle, e.date_ecriture, j.code AS jcode, "
                       "e.numero_piece, e.libelle, e.sens, e.montant FROM ecritures_comptables e JOIN plans_comptables p ON "
                       "p.id = e.plan_comptable_id JOIN journaux j ON j.id = e.journal_id WHERE e.exercice_id = :e AND "
                       "e.is_valide = 1 AND e.deleted_at IS NULL") +
            filtre + conditions + QStringLiteral(" ORDER BY p.numero_compte, e.date_ecriture, e.id"),
        valeursLignes);
    QHash<QString, double> ouvertures;
    struct Compte {
        QString numero, libelle;
    };
    QMap<QString, Compte> comptes; // by account id, ordered later by number
    if (du) {
        const Lignes o = base_.requete(
            QStringLiteral("SELECT p.id AS cid, p.numero_compte, p.libelle AS clibelle, SUM(CASE WHEN e.sens = 'debit' THEN "
                           "e.montant ELSE -e.montant END) AS s FROM ecritures_comptables e JOIN plans_comptables p ON p.id = "
                           "e.plan_comptable_id JOIN journaux j ON j.id = e.journal_id WHERE e.exercice_id = :e AND "
                           "e.is_valide = 1 AND e.deleted_at IS NULL AND e.date_ecriture < :du") +
                filtre + conditionJournal + QStringLiteral(" GROUP BY p.id, p.numero_compte, p.libelle"),
            valeurs);
        for (const Ligne& l : o) {
            const double s = lireDecimal(l.valeur(u"s"));
            ouvertures.insert(l.texte(u"cid"), s);
            if (std::abs(s) > 0.0)
                comptes.insert(l.texte(u"cid"), {l.texte(u"numero_compte"), l.texte(u"clibelle")});
        }
    }
    for (const Ligne& l : lignes)
        comptes.insert(l.texte(u"cid"), {l.texte(u"numero_compte"), l.texte(u"clibelle")});
    QList<std::pair<QString, Compte>> ordre;
    for (auto it = comptes.cbegin(); it != comptes.cend(); ++it)
        ordre.append({it.key(), it.value()});
    std::sort(ordre.begin(), ordre.end(),
              [](const auto& a, const auto& b) { return comparerNumerosComptes(a.second.numero, b.second.numero); });

    ResultatRapport r;
    r.titre = QStringLiteral("Grand livre — ") + exercice.texte(u"libelle");
    double totalD = 0.0, totalC = 0.0;
    QHash<QString, QList<const Ligne*>> parCompte;
    for (const Ligne& l : lignes)
        parCompte[l.texte(u"cid")].append(&l);
    for (const auto& [id, compte] : ordre) {
        TableauRapport t;
        t.titre = compte.numero + QStringLiteral(" — ") + compte.libelle;
        t.entetes = QStringList{"Date", "Journal", "Pièce", "Libellé", "Débit", "Crédit", "Solde"};
        t.colonnesNumeriques = {4, 5, 6};
        double solde = du ? ouvertures.value(id, 0.0) : 0.0;
        if (du)
            t.lignes.append({QString(), QString(), QString(), QStringLiteral("Solde d'ouverture"), QString(), QString(),
                             formaterMontant(solde)});
        double d = 0.0, c = 0.0;
        for (const Ligne* l : parCompte.value(id)) {
            const double m = lireDecimal(l->valeur(u"montant"));
            const bool debit = l->texte(u"sens") == u"debit";
            (debit ? d : c) += m;
            solde += debit ? m : -m;
            t.lignes.append({datePartieIndicateurs(l->texte(u"date_ecriture")), l->texte(u"jcode"), l->texte(u"numero_piece"),
                             l->texte(u"libelle"), debit ? formaterMontant(m) : QString(), debit ? QString() : formaterMontant(m),
                             formaterMontant(solde)});
        }
        t.lignes.append({QString(), QString(), QString(), QStringLiteral("Total / solde de clôture"), formaterMontant(d),
                         formaterMontant(c), formaterMontant(solde)});
        totalD += d;
        totalC += c;
        r.tableaux.append(t);
    }
    r.resume = {{QStringLiteral("Comptes"), QString::number(r.tableaux.size())},
                {QStringLiteral("Total débit"), formaterMontant(totalD)},
                {QStringLiteral("Total crédit"), formaterMontant(totalC)}};
    r.note = r.tableaux.isEmpty() ? QStringLiteral("Aucune écriture validée pour ces critères.")
                                  : QStringLiteral("Le solde est en signe brut (débit − crédit).");
    return r;
}

ResultatRapport ServiceIndicateursComptables::balanceComptes(const QVariantMap& parametres)
{
    exigerDroit(droitRapports);
    const Ligne exercice = trouverExercice(parametreRapport(parametres, QStringLiteral("exercice")));
    const std::optional<QString> du = lireDateOptionnelle(parametreRapport(parametres, QStringLiteral("du")), QStringLiteral("Du"));
    const std::optional<QString> au = lireDateOptionnelle(parametreRapport(parametres, QStringLiteral("au")), QStringLiteral("Au"));
    const bool six = parametres.value(QStringLiteral("mode")).toString() == u"6";
    auto [filtre, valeursComptes] = construireFiltreComptes(parametres);
    QVariantMap valeurs{{"e", exercice.texte(u"id")}};
    QString conditionJournal;
    const QString journal = parametreRapport(parametres, QStringLiteral("journal"));
    if (!journal.isEmpty()) {
        conditionJournal = QStringLiteral(" AND e.journal_id = (SELECT id FROM journaux WHERE code = :jr)");
        valeurs.insert(QStringLiteral("jr"), journal);
    }
    QString dates;
    if (du) {
        dates += QStringLiteral(" AND e.date_ecriture >= :du");
        valeurs.insert(QStringLiteral("du"), *du);
    }
    if (au) {
        dates += QStringLiteral(" AND e.date_ecriture <= :au");
        valeurs.insert(QStringLiteral("au"), *au);
    }
    QHash<QString, std::pair<double, double>> mouvements;
    for (const Ligne& l : base_.requete(
             QStringLiteral("SELECT e.plan_comptable_id AS cid, SUM(CASE WHEN e.sens = 'debit' THEN e.montant ELSE 0 END) AS d, "
                            "SUM(CASE WHEN e.sens = 'credit' THEN e.montant ELSE 0 END) AS c FROM ecritures_comptables e WHERE "
                            "e.exercice_id = :e AND e.is_valide = 1 AND e.deleted_at IS NULL") +
                 conditionJournal + dates + QStringLiteral(" GROUP BY e.plan_comptable_id"),
             valeurs))
        mouvements.insert(l.texte(u"cid"), {lireDecimal(l.valeur(u"d")), lireDecimal(l.valeur(u"c"))});
    QHash<QString, double> ouvertures;
    if (du)
        for (const Ligne& l : base_.requete(
                 QStringLiteral("SELECT e.plan_comptable_id AS cid, SUM(CASE WHEN e.sens = 'debit' THEN e.montant ELSE "
                                "-e.montant END) AS s FROM ecritures_comptables e WHERE e.exercice_id = :e AND e.is_valide = 1 "
                                "AND e.deleted_at IS NULL AND e.date_ecriture < :du") +
                     conditionJournal + QStringLiteral(" GROUP BY e.plan_comptable_id"),
                 valeurs))
            ouvertures.insert(l.texte(u"cid"), lireDecimal(l.valeur(u"s")));
    const Lignes comptes = base_.requete(QStringLiteral("SELECT p.id, p.numero_compte, p.libelle FROM plans_comptables p WHERE 1 = 1") +
                                             filtre + QStringLiteral(" ORDER BY p.numero_compte"),
                                         valeursComptes);
    TableauRapport t;
    t.entetes = QStringList{"Compte", "Libellé"};
    if (six)
        t.entetes << QStringLiteral("Solde initial débit") << QStringLiteral("Solde initial crédit");
    t.entetes << QStringLiteral("Mouvement débit") << QStringLiteral("Mouvement crédit") << QStringLiteral("Solde débiteur")
              << QStringLiteral("Solde créditeur");
    for (int i = 2; i < t.entetes.size(); ++i)
        t.colonnesNumeriques << i;
    QList<double> totaux(t.entetes.size() - 2, 0.0);
    double totalD = 0.0, totalC = 0.0;
    for (const Ligne& c : comptes) {
        const QString id = c.texte(u"id");
        const double o = ouvertures.value(id, 0.0);
        const auto [d, cr] = mouvements.value(id, {0.0, 0.0});
        const double s = o + d - cr;
        QList<double> valeursLigne;
        if (six)
            valeursLigne << (o > 0 ? o : 0.0) << (o < 0 ? -o : 0.0);
        valeursLigne << d << cr << (s > 0 ? s : 0.0) << (s < 0 ? -s : 0.0);
        QStringList ligne{c.texte(u"numero_compte"), c.texte(u"libelle")};
        for (int i = 0; i < valeursLigne.size(); ++i) {
            totaux[i] += valeursLigne[i];
            ligne << formaterMontantOuVide(valeursLigne[i]);
        }
        totalD += d;
        totalC += cr;
        t.lignes.append(ligne);
    }
    QStringList total{QString(), QStringLiteral("TOTAUX")};
    for (double v : totaux)
        total << formaterMontantOuVide(v);
    t.lignes.append(total);
    const qsizetype n = totaux.size();
    const double ecart = totaux[n - 2] - totaux[n - 1];
    ResultatRapport r;
    r.titre = QStringLiteral("Balance — ") + exercice.texte(u"libelle");
    r.resume = {{QStringLiteral("Total débit"), formaterMontant(totalD)},
                {QStringLiteral("Total crédit"), formaterMontant(totalC)},
                {QStringLiteral("Équilibre"), std::abs(ecart) <= 0.01 + 1e-9
                                                  ? QStringLiteral("Équilibrée")
                                                  : QStringLiteral("Écart ") + formaterMontant(std::abs(ecart))}};
    r.tableaux.append(t);
    if (du)
        r.note = QStringLiteral("Les soldes initiaux cumulent les écritures validées de l'exercice avant le ") + formaterMoment(*du) +
                 QStringLiteral(".");
    return r;
}

ResultatRapport ServiceIndicateursComptables::bilanSimplifie()
{
    exigerDroit(droitRapports);
    const Ligne exercice = trouverExercice(QString());
    const qint64 e = lireEntier(exercice.valeur(u"id"));
    const Chiffres f = indicateursExercice(exercice);
    const QList<std::pair<QString, double>> actif{
        {QStringLiteral("Stock"), chiffre(f, QStringLiteral("stock"))},
        {QStringLiteral("Caisse"), soldeCompte(compteConfigure(QStringLiteral("compte_caisse"), QStringLiteral("530000")), e)},
        {QStringLiteral("Banque"), soldeCompte(compteConfigure(QStringLiteral("compte_banque"), QStringLiteral("512000")), e)},
        {QStringLiteral("Clients"), soldeCompte(compteConfigure(QStringLiteral("compte_clients"), QStringLiteral("411000")), e)},
        {QStringLiteral("TVA déductible"), chiffre(f, QStringLiteral("tvaD"))}};
    const QList<std::pair<QString, double>> passif{
        {QStringLiteral("Capital"), soldeCompte(compteConfigure(QStringLiteral("compte_capital"), QStringLiteral("101000")), e)},
        {QStringLiteral("Résultat"), chiffre(f, QStringLiteral("resultat"))},
        {QStringLiteral("Fournisseurs"),
         soldeCompte(compteConfigure(QStringLiteral("compte_fournisseurs"), QStringLiteral("401000")), e)},
        {QStringLiteral("TVA collectée"), chiffre(f, QStringLiteral("tvaC"))}};
    auto tableau = [](const QString& titre, const QList<std::pair<QString, double>>& postes, const QString& libelleTotal,
                      double& total) {
        TableauRapport t{titre, {QStringLiteral("Rubrique"), QStringLiteral("Montant")}, {}, {1}};
        total = 0.0;
        for (const auto& [l, m] : postes) {
            t.lignes.append({l, formaterMontant(m)});
            total += m;
        }
        t.lignes.append({libelleTotal, formaterMontant(total)});
        return t;
    };
    double ta = 0.0, tp = 0.0;
    ResultatRapport r;
    r.titre = QStringLiteral("Bilan — ") + exercice.texte(u"libelle");
    r.tableaux = {tableau(QStringLiteral("Actif"), actif, QStringLiteral("TOTAL ACTIF"), ta),
                  tableau(QStringLiteral("Passif"), passif, QStringLiteral("TOTAL PASSIF"), tp)};
    r.resume = {{QStringLiteral("Total actif"), formaterMontant(ta)},
                {QStringLiteral("Total passif"), formaterMontant(tp)},
                {QStringLiteral("Écart"), formaterMontant(ta - tp)}};
    r.note = QStringLiteral("Bilan simplifié : stock valorisé au coût moyen pondéré, soldes des comptes configurés, "
                            "résultat = ventes − achats.");
    return r;
}

ResultatRapport ServiceIndicateursComptables::compteResultatSynthese()
{
    exigerDroit(droitRapports);
    const Ligne exercice = trouverExercice(QString());
    const Chiffres f = indicateursExercice(exercice);
    auto v = [&](const char* cle) { return chiffre(f, QString::fromLatin1(cle)); };
    ResultatRapport r;
    r.titre = QStringLiteral("Compte de résultat — ") + exercice.texte(u"libelle");
    r.resume = {{QStringLiteral("Chiffre d'affaires"), formaterMontant(v("ca"))},
                {QStringLiteral("Achats"), formaterMontant(v("achats"))},
                {QStringLiteral("Résultat"), formaterMontant(v("resultat"))},
                {QStringLiteral("Marge"), formaterNombre(v("marge"), 1) + QStringLiteral(" %")}};
    TableauRapport t{QStringLiteral("Synthèse de l'exercice"), {QStringLiteral("Indicateur"), QStringLiteral("Montant")}, {}, {1}};
    const QList<std::pair<QString, double>> lignes{
        {QStringLiteral("Chiffre d'affaires (ventes validées)"), v("ca")},
        {QStringLiteral("Achats (bons de livraison validés)"), v("achats")},
        {QStringLiteral("Résultat"), v("resultat")},
        {QStringLiteral("Trésorerie (encaissements − décaissements)"), v("tresorerie")},
        {QStringLiteral("Valeur du stock"), v("stock")},
        {QStringLiteral("TVA collectée"), v("tvaC")},
        {QStringLiteral("TVA déductible"), v("tvaD")},
        {QStringLiteral("TVA à payer"), v("tvaC") - v("tvaD")},
        {QStringLiteral("Créances clients"), v("creances")},
        {QStringLiteral("Dettes fournisseurs"), v("dettes")}};
    for (const auto& [l, m] : lignes)
        t.lignes.append({l, formaterMontant(m)});
    r.tableaux.append(t);
    return r;
}
