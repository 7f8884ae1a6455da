<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
  <context>
    <name>Interface</name>
    <message>
      <source> — réduction de </source>
      <translation> — discount of </translation>
    </message>
    <message>
      <source> — réduction fixe de </source>
      <translation> — fixed discount of </translation>
    </message>
    <message>
      <source> — éligibilité tombola</source>
      <translation> — raffle entry</translation>
    </message>
    <message>
      <source> — produit offert</source>
      <translation> — free product</translation>
    </message>
    <message>
      <source>Point en attente : guichet </source>
      <translation>Pending count: counter </translation>
    </message>
    <message>
      <source>Généré</source>
      <translation>Generated</translation>
    </message>
    <message>
      <source>Envoyé</source>
      <translation>Sent</translation>
    </message>
    <message>
      <source>Signé</source>
      <translation>Signed</translation>
    </message>
    <message>
      <source>Interne</source>
      <translation>In-house</translation>
    </message>
    <message>
      <source>En ligne</source>
      <translation>Online</translation>
    </message>
    <message>
      <source> • échéance le </source>
      <translation> • due on day </translation>
    </message>
    <message>
      <source> • loyer </source>
      <translation> • rent </translation>
    </message>
    <message>
      <source> + charges </source>
      <translation> + charges </translation>
    </message>
    <message>
      <source>Caution : </source>
      <translation>Deposit: </translation>
    </message>
    <message>
      <source> prévue, </source>
      <translation> expected, </translation>
    </message>
    <message>
      <source> encaissée</source>
      <translation> collected</translation>
    </message>
    <message>
      <source> restituée</source>
      <translation> returned</translation>
    </message>
    <message>
      <source> (retenue : </source>
      <translation> (withheld: </translation>
    </message>
    <message>
      <source>Client : score de solvabilité </source>
      <translation>Customer: credit score </translation>
    </message>
    <message>
      <source>, catégorie tarifaire </source>
      <translation>, rate category </translation>
    </message>
    <message>
      <source> — signature : </source>
      <translation> — signature: </translation>
    </message>
    <message>
      <source> (payé </source>
      <translation> (paid </translation>
    </message>
    <message>
      <source> — solde </source>
      <translation> — balance </translation>
    </message>
    <message>
      <source>PROMO</source>
      <translation>PROMO</translation>
    </message>
    <message>
      <source>NÉGOCIÉ</source>
      <translation>NEGOTIATED</translation>
    </message>
    <message>
      <source>Espèces pour le reste</source>
      <translation>Cash for the rest</translation>
    </message>
    <message>
      <source> • réservation </source>
      <translation> • booking </translation>
    </message>
    <message>
      <source>Photo</source>
      <translation>Photo</translation>
    </message>
    <message>
      <source>Pièce d'identité</source>
      <translation>Identity document</translation>
    </message>
    <message>
      <source>Permis de conduire</source>
      <translation>Driving licence</translation>
    </message>
    <message>
      <source>Autorisation</source>
      <translation>Authorisation</translation>
    </message>
    <message>
      <source>Courrier</source>
      <translation>Letter</translation>
    </message>
    <message>
      <source>Transfert entre coffres</source>
      <translation>Transfer between safes</translation>
    </message>
    <message>
      <source>Transfert entre guichets</source>
      <translation>Transfer between counters</translation>
    </message>
    <message>
      <source>Réparation</source>
      <translation>Repair</translation>
    </message>
    <message>
      <source>Eau</source>
      <translation>Water</translation>
    </message>
    <message>
      <source>Électricité</source>
      <translation>Electricity</translation>
    </message>
    <message>
      <source>Internet</source>
      <translation>Internet</translation>
    </message>
    <message>
      <source>Personnel</source>
      <translation>Staff</translation>
    </message>
    <message>
      <source>Fournitures</source>
      <translation>Supplies</translation>
    </message>
    <message>
      <source>Sécurité</source>
      <translation>Security</translation>
    </message>
    <message>
      <source>Taxe</source>
      <translation>Tax</translation>
    </message>
    <message>
      <source>Acompte</source>
      <translation>Down payment</translation>
    </message>
    <message>
      <source>chauffeur </source>
      <translation>driver </translation>
    </message>
    <message>
      <source> • réparation </source>
      <translation> • repair </translation>
    </message>
    <message>
      <source> • plan </source>
      <translation> • plan </translation>
    </message>
    <message>
      <source>État des lieux (</source>
      <translation>Inspection report (</translation>
    </message>
    <message>
      <source>) du </source>
      <translation>) of </translation>
    </message>
    <message>
      <source>Essence</source>
      <translation>Petrol</translation>
    </message>
    <message>
      <source>Diesel</source>
      <translation>Diesel</translation>
    </message>
    <message>
      <source>Hybride</source>
      <translation>Hybrid</translation>
    </message>
    <message>
      <source>Électrique</source>
      <translation>Electric</translation>
    </message>
    <message>
      <source>GPL</source>
      <translation>LPG</translation>
    </message>
    <message>
      <source>Manuelle</source>
      <translation>Manual</translation>
    </message>
    <message>
      <source>Automatique</source>
      <translation>Automatic</translation>
    </message>
    <message>
      <source>Concluant</source>
      <translation>Conclusive</translation>
    </message>
    <message>
      <source>Non concluant</source>
      <translation>Inconclusive</translation>
    </message>
    <message>
      <source>Favorable</source>
      <translation>Passed</translation>
    </message>
    <message>
      <source>Défavorable</source>
      <translation>Failed</translation>
    </message>
    <message>
      <source>Contre-visite</source>
      <translation>Re-inspection</translation>
    </message>
    <message>
      <source>Annulation</source>
      <translation>Cancellation</translation>
    </message>
    <message>
      <source>Approvisionnement</source>
      <translation>Top-up</translation>
    </message>
    <message>
      <source>Approvisionnement du coffre</source>
      <translation>Safe top-up</translation>
    </message>
    <message>
      <source>Opération d'entrée</source>
      <translation>Cash-in operation</translation>
    </message>
    <message>
      <source>Opération de sortie</source>
      <translation>Cash-out operation</translation>
    </message>
    <message>
      <source>Opération d'entrée bancaire</source>
      <translation>Bank cash-in operation</translation>
    </message>
    <message>
      <source>Opération de sortie bancaire</source>
      <translation>Bank cash-out operation</translation>
    </message>
    <message>
      <source>Transfert depuis la caisse de vente</source>
      <translation>Transfer from the sales till</translation>
    </message>
    <message>
      <source>Transfert vers la caisse de vente</source>
      <translation>Transfer to the sales till</translation>
    </message>
    <message>
      <source>Transfert caisse centrale – coffre</source>
      <translation>Central cash desk – safe transfer</translation>
    </message>
    <message>
      <source>Transfert vers le coffre</source>
      <translation>Transfer to the safe</translation>
    </message>
    <message>
      <source>Transfert du coffre vers la banque</source>
      <translation>Transfer from the safe to the bank</translation>
    </message>
    <message>
      <source>Transfert de la banque vers le coffre</source>
      <translation>Transfer from the bank to the safe</translation>
    </message>
    <message>
      <source>Transfert banque – caisse centrale</source>
      <translation>Bank – central cash desk transfer</translation>
    </message>
    <message>
      <source>Initialisation du coffre</source>
      <translation>Safe initialisation</translation>
    </message>
    <message>
      <source>Initialisation du compte bancaire</source>
      <translation>Bank account initialisation</translation>
    </message>
    <message>
      <source>Rien de nouveau à envoyer en cuisine.</source>
      <translation>Nothing new to send to the kitchen.</translation>
    </message>
    <message>
      <source>Remboursement</source>
      <translation>Refund</translation>
    </message>
    <message>
      <source>Ctrl+Entrée</source>
      <translation>Ctrl+Enter</translation>
    </message>
    <message>
      <source>HT </source>
      <translation>Excl. VAT </translation>
    </message>
    <message>
      <source> • TVA </source>
      <translation> • VAT </translation>
    </message>
    <message>
      <source> • TTC </source>
      <translation> • Incl. VAT </translation>
    </message>
    <message>
      <source>TVA </source>
      <translation>VAT </translation>
    </message>
    <message>
      <source>Électronique : </source>
      <translation>Electronic: </translation>
    </message>
    <message>
      <source>Annuler</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Enregistrer</source>
      <translation>Save</translation>
    </message>
    <message>
      <source>Fermer</source>
      <translation>Close</translation>
    </message>
    <message>
      <source>Non</source>
      <translation>No</translation>
    </message>
    <message>
      <source>Supprimer</source>
      <translation>Delete</translation>
    </message>
    <message>
      <source>Valider</source>
      <translation>Validate</translation>
    </message>
    <message>
      <source>Tous</source>
      <translation>All</translation>
    </message>
    <message>
      <source>Ajouter</source>
      <translation>Add</translation>
    </message>
    <message>
      <source>Nouveau type</source>
      <translation>New type</translation>
    </message>
    <message>
      <source>Modifier</source>
      <translation>Edit</translation>
    </message>
    <message>
      <source>Oui, supprimer</source>
      <translation>Yes, delete</translation>
    </message>
    <message>
      <source>Confirmer</source>
      <translation>Confirm</translation>
    </message>
    <message>
      <source>Refuser</source>
      <translation>Refuse</translation>
    </message>
    <message>
      <source>Importer</source>
      <translation>Import</translation>
    </message>
    <message>
      <source>Toutes</source>
      <translation>All</translation>
    </message>
    <message>
      <source>Statut</source>
      <translation>Status</translation>
    </message>
    <message>
      <source>Afficher</source>
      <translation>Show</translation>
    </message>
    <message>
      <source>Aucun élément.</source>
      <translation>No items.</translation>
    </message>
    <message>
      <source>Créer</source>
      <translation>Create</translation>
    </message>
    <message>
      <source>Aucun accès avec vos droits.</source>
      <translation>No access with your permissions.</translation>
    </message>
    <message>
      <source>Aucune vente.</source>
      <translation>No sales.</translation>
    </message>
    <message>
      <source>Tous les statuts</source>
      <translation>All statuses</translation>
    </message>
    <message>
      <source>Ouvrir</source>
      <translation>Open</translation>
    </message>
    <message>
      <source>Excel</source>
      <translation>Excel</translation>
    </message>
    <message>
      <source>Paiements</source>
      <translation>Payments</translation>
    </message>
    <message>
      <source>Documents</source>
      <translation>Documents</translation>
    </message>
    <message>
      <source>Annuler la vente</source>
      <translation>Cancel the sale</translation>
    </message>
    <message>
      <source>Mouvements</source>
      <translation>Movements</translation>
    </message>
    <message>
      <source>Aucun mouvement.</source>
      <translation>No movements.</translation>
    </message>
    <message>
      <source>Appliquer</source>
      <translation>Apply</translation>
    </message>
    <message>
      <source>Produit</source>
      <translation>Product</translation>
    </message>
    <message>
      <source>Vider</source>
      <translation>Clear</translation>
    </message>
    <message>
      <source>Ajouter une ligne</source>
      <translation>Add a line</translation>
    </message>
    <message>
      <source>Clôturer</source>
      <translation>Close</translation>
    </message>
    <message>
      <source>Banque</source>
      <translation>Bank</translation>
    </message>
    <message>
      <source>Déclarer</source>
      <translation>Declare</translation>
    </message>
    <message>
      <source>Nouvelle dépense</source>
      <translation>New expense</translation>
    </message>
    <message>
      <source>Total TTC</source>
      <translation>Total incl. tax</translation>
    </message>
    <message>
      <source>Aucun document.</source>
      <translation>No documents.</translation>
    </message>
    <message>
      <source>Signer</source>
      <translation>Sign</translation>
    </message>
    <message>
      <source>Facturer</source>
      <translation>Invoice</translation>
    </message>
    <message>
      <source>Encaisser</source>
      <translation>Collect payment</translation>
    </message>
    <message>
      <source>Fermer la session</source>
      <translation>Close the session</translation>
    </message>
    <message>
      <source>Ouvrir la session</source>
      <translation>Open the session</translation>
    </message>
    <message>
      <source>Récupérer une précommande</source>
      <translation>Retrieve a pre-order</translation>
    </message>
    <message>
      <source>Initialiser</source>
      <translation>Initialize</translation>
    </message>
    <message>
      <source>En cours</source>
      <translation>In progress</translation>
    </message>
    <message>
      <source>Validés</source>
      <translation>Validated</translation>
    </message>
    <message>
      <source>Aucun article.</source>
      <translation>No items.</translation>
    </message>
    <message>
      <source>Jour</source>
      <translation>Day</translation>
    </message>
    <message>
      <source>Semaine</source>
      <translation>Week</translation>
    </message>
    <message>
      <source>Mois</source>
      <translation>Month</translation>
    </message>
    <message>
      <source>Standard</source>
      <translation>Standard</translation>
    </message>
    <message>
      <source>Resto</source>
      <translation>Restaurant</translation>
    </message>
    <message>
      <source>Ventes</source>
      <translation>Sales</translation>
    </message>
    <message>
      <source>Rechercher</source>
      <translation>Search</translation>
    </message>
    <message>
      <source>Sessions</source>
      <translation>Sessions</translation>
    </message>
    <message>
      <source>Tous les types</source>
      <translation>All types</translation>
    </message>
    <message>
      <source>Exporter en CSV</source>
      <translation>Export to CSV</translation>
    </message>
    <message>
      <source>Demander un ajustement</source>
      <translation>Request an adjustment</translation>
    </message>
    <message>
      <source>Caisse verrouillée</source>
      <translation>Till locked</translation>
    </message>
    <message>
      <source>Déverrouiller</source>
      <translation>Unlock</translation>
    </message>
    <message>
      <source>Verrouiller la session</source>
      <translation>Lock the session</translation>
    </message>
    <message>
      <source>Verrouiller</source>
      <translation>Lock</translation>
    </message>
    <message>
      <source>Supprimer la vente</source>
      <translation>Delete the sale</translation>
    </message>
    <message>
      <source>Actualiser</source>
      <translation>Refresh</translation>
    </message>
    <message>
      <source>Qté</source>
      <translation>Qty</translation>
    </message>
    <message>
      <source>Aucun produit</source>
      <translation>No product</translation>
    </message>
    <message>
      <source>Valider le paiement</source>
      <translation>Validate the payment</translation>
    </message>
    <message>
      <source>Actif</source>
      <translation>Active</translation>
    </message>
    <message>
      <source>Aucune commande.</source>
      <translation>No orders.</translation>
    </message>
    <message>
      <source>Supprimer la commande ?</source>
      <translation>Delete the order?</translation>
    </message>
    <message>
      <source>Actifs</source>
      <translation>Active</translation>
    </message>
    <message>
      <source>Nouveau compte</source>
      <translation>New account</translation>
    </message>
    <message>
      <source>Crédit</source>
      <translation>Credit</translation>
    </message>
    <message>
      <source>Aucune écriture sur cet exercice.</source>
      <translation>No entries for this fiscal year.</translation>
    </message>
    <message>
      <source>Clôturer l'exercice</source>
      <translation>Close the fiscal year</translation>
    </message>
    <message>
      <source>Espèces (caisse)</source>
      <translation>Cash (till)</translation>
    </message>
    <message>
      <source>Marquer payée</source>
      <translation>Mark as paid</translation>
    </message>
    <message>
      <source>Espèces</source>
      <translation>Cash</translation>
    </message>
    <message>
      <source>Aucune dépense.</source>
      <translation>No expenses.</translation>
    </message>
    <message>
      <source>Enregistrer les lignes</source>
      <translation>Save the lines</translation>
    </message>
    <message>
      <source>Imprimer</source>
      <translation>Print</translation>
    </message>
    <message>
      <source>CLIENT</source>
      <translation>CUSTOMER</translation>
    </message>
    <message>
      <source>Total HT</source>
      <translation>Total excl. tax</translation>
    </message>
    <message>
      <source>TVA</source>
      <translation>VAT</translation>
    </message>
    <message>
      <source>Nouveau</source>
      <translation>New</translation>
    </message>
    <message>
      <source>Signature</source>
      <translation>Signature</translation>
    </message>
    <message>
      <source>Aucun chauffeur.</source>
      <translation>No drivers.</translation>
    </message>
    <message>
      <source>Nouvelle demande</source>
      <translation>New request</translation>
    </message>
    <message>
      <source>Nouvelle réservation</source>
      <translation>New reservation</translation>
    </message>
    <message>
      <source>Activer les précommandes</source>
      <translation>Enable pre-orders</translation>
    </message>
    <message>
      <source>Au paiement</source>
      <translation>At payment</translation>
    </message>
    <message>
      <source>Réservé dès la création</source>
      <translation>Reserved on creation</translation>
    </message>
    <message>
      <source>Affichage automatique</source>
      <translation>Automatic display</translation>
    </message>
    <message>
      <source>Toutes les caisses</source>
      <translation>All tills</translation>
    </message>
    <message>
      <source>Nouvelle catégorie</source>
      <translation>New category</translation>
    </message>
    <message>
      <source>Aucune catégorie : créez-en une avec « Nouvelle catégorie ».</source>
      <translation>No category: create one with “New category”.</translation>
    </message>
    <message>
      <source>— Aucun —</source>
      <translation>— None —</translation>
    </message>
    <message>
      <source>Nouveau groupe</source>
      <translation>New group</translation>
    </message>
    <message>
      <source>Nouvelle promotion</source>
      <translation>New promotion</translation>
    </message>
    <message>
      <source>Aucune promotion.</source>
      <translation>No promotions.</translation>
    </message>
    <message>
      <source>Produit offert</source>
      <translation>Free product</translation>
    </message>
    <message>
      <source>Retour</source>
      <translation>Back</translation>
    </message>
    <message>
      <source>Historique de la commande</source>
      <translation>Order history</translation>
    </message>
    <message>
      <source>Aucun changement de statut enregistré.</source>
      <translation>No status change recorded.</translation>
    </message>
    <message>
      <source>Toutes les tables</source>
      <translation>All tables</translation>
    </message>
    <message>
      <source>Tables</source>
      <translation>Tables</translation>
    </message>
    <message>
      <source>Corbeille</source>
      <translation>Recycle bin</translation>
    </message>
    <message>
      <source>Patrons de contrat</source>
      <translation>Contract templates</translation>
    </message>
    <message>
      <source>Mon équipe</source>
      <translation>My team</translation>
    </message>
    <message>
      <source>Déclarer une absence</source>
      <translation>Report an absence</translation>
    </message>
    <message>
      <source>Aucun.</source>
      <translation>None.</translation>
    </message>
    <message>
      <source>Restaurer</source>
      <translation>Restore</translation>
    </message>
    <message>
      <source>Nouvel inventaire</source>
      <translation>New inventory</translation>
    </message>
    <message>
      <source>Tous les produits</source>
      <translation>All products</translation>
    </message>
    <message>
      <source>Aucun règlement.</source>
      <translation>No settlements.</translation>
    </message>
    <message>
      <source>Rejeter</source>
      <translation>Reject</translation>
    </message>
    <message>
      <source>Approvisionner</source>
      <translation>Fund</translation>
    </message>
    <message>
      <source>Vers la caisse centrale</source>
      <translation>To the central cash</translation>
    </message>
    <message>
      <source>Nouvelle vente directe</source>
      <translation>New direct sale</translation>
    </message>
    <message>
      <source>Nouveau versement</source>
      <translation>New deposit</translation>
    </message>
    <message>
      <source>Nouveau bon de livraison</source>
      <translation>New delivery note</translation>
    </message>
    <message>
      <source>Aucune</source>
      <translation>None</translation>
    </message>
    <message>
      <source>Annulés</source>
      <translation>Cancelled</translation>
    </message>
    <message>
      <source>Nouveau BL</source>
      <translation>New delivery note</translation>
    </message>
    <message>
      <source>Aucun bon de livraison.</source>
      <translation>No delivery notes.</translation>
    </message>
    <message>
      <source>Supprimer le BL</source>
      <translation>Delete the delivery note</translation>
    </message>
    <message>
      <source>Annuler ce bon de livraison ?</source>
      <translation>Cancel this delivery note?</translation>
    </message>
    <message>
      <source>Non, le garder</source>
      <translation>No, keep it</translation>
    </message>
    <message>
      <source>Oui, annuler le BL</source>
      <translation>Yes, cancel the delivery note</translation>
    </message>
    <message>
      <source>Annuler le BL</source>
      <translation>Cancel the delivery note</translation>
    </message>
    <message>
      <source>Valider le BL</source>
      <translation>Validate the delivery note</translation>
    </message>
    <message>
      <source>Le stock reçu sera retiré, le CMUP recalculé et l'écriture d'achat contre-passée. Cette action est irréversible.</source>
      <translation>The received stock will be removed, the weighted average cost recalculated and the purchase entry reversed. This action cannot be undone.</translation>
    </message>
    <message>
      <source>Se connecter</source>
      <translation>Sign in</translation>
    </message>
    <message>
      <source>Mobile</source>
      <translation>Mobile</translation>
    </message>
    <message>
      <source>Ouvert</source>
      <translation>Open</translation>
    </message>
    <message>
      <source>Fermé</source>
      <translation>Closed</translation>
    </message>
    <message>
      <source>Pas de vente</source>
      <translation>No sale</translation>
    </message>
    <message>
      <source>Aucune session sur cette période.</source>
      <translation>No sessions in this period.</translation>
    </message>
    <message>
      <source>Répartition du CA</source>
      <translation>Revenue breakdown</translation>
    </message>
    <message>
      <source>Encaissements clients</source>
      <translation>Customer receipts</translation>
    </message>
    <message>
      <source>Paiements fournisseurs</source>
      <translation>Supplier payments</translation>
    </message>
    <message>
      <source>Versements</source>
      <translation>Deposits</translation>
    </message>
    <message>
      <source>Résumé de la journée</source>
      <translation>Day summary</translation>
    </message>
    <message>
      <source>Répartition par moyen de paiement</source>
      <translation>Breakdown by payment method</translation>
    </message>
    <message>
      <source>Anomalies détectées</source>
      <translation>Anomalies detected</translation>
    </message>
    <message>
      <source>Aucune anomalie détectée sur cette période.</source>
      <translation>No anomalies detected in this period.</translation>
    </message>
    <message>
      <source>Aucune activité sur cette période.</source>
      <translation>No activity in this period.</translation>
    </message>
    <message>
      <source>Caissier</source>
      <translation>Cashier</translation>
    </message>
    <message>
      <source>CA réalisé</source>
      <translation>Actual revenue</translation>
    </message>
    <message>
      <source>Ticket moyen</source>
      <translation>Average ticket</translation>
    </message>
    <message>
      <source>Annulations</source>
      <translation>Cancellations</translation>
    </message>
    <message>
      <source>Rembours.</source>
      <translation>Refunds</translation>
    </message>
    <message>
      <source>Écart total</source>
      <translation>Total difference</translation>
    </message>
    <message>
      <source>Nouveau budget</source>
      <translation>New budget</translation>
    </message>
    <message>
      <source>Aucun budget.</source>
      <translation>No budgets.</translation>
    </message>
    <message>
      <source>Moyenne du réalisé</source>
      <translation>Average of actuals</translation>
    </message>
    <message>
      <source>Croissance</source>
      <translation>Growth</translation>
    </message>
    <message>
      <source>Report du précédent</source>
      <translation>Carried over from previous</translation>
    </message>
    <message>
      <source>Proposer</source>
      <translation>Propose</translation>
    </message>
    <message>
      <source>Pas encore soumis.</source>
      <translation>Not submitted yet.</translation>
    </message>
    <message>
      <source>Versions</source>
      <translation>Versions</translation>
    </message>
    <message>
      <source>Aucune version enregistrée.</source>
      <translation>No version saved.</translation>
    </message>
    <message>
      <source>Dupliquer</source>
      <translation>Duplicate</translation>
    </message>
    <message>
      <source>Enregistrer une version</source>
      <translation>Save a version</translation>
    </message>
    <message>
      <source>Soumettre</source>
      <translation>Submit</translation>
    </message>
    <message>
      <source>Aucune étape en attente de votre validation.</source>
      <translation>No step awaiting your approval.</translation>
    </message>
    <message>
      <source>Simuler l'impact</source>
      <translation>Simulate the impact</translation>
    </message>
    <message>
      <source>Ventes en attente</source>
      <translation>Held sales</translation>
    </message>
    <message>
      <source>Aucune vente en attente.</source>
      <translation>No held sales.</translation>
    </message>
    <message>
      <source>Reprendre</source>
      <translation>Resume</translation>
    </message>
    <message>
      <source>Tout supprimer</source>
      <translation>Delete all</translation>
    </message>
    <message>
      <source>Recherche impossible : </source>
      <translation>Search failed: </translation>
    </message>
    <message>
      <source>Unité de vente</source>
      <translation>Sales unit</translation>
    </message>
    <message>
      <source>Code promo</source>
      <translation>Promo code</translation>
    </message>
    <message>
      <source>Prix unitaire</source>
      <translation>Unit price</translation>
    </message>
    <message>
      <source>Total ligne</source>
      <translation>Line total</translation>
    </message>
    <message>
      <source>Ouvrir le tiroir-caisse ?</source>
      <translation>Open the cash drawer?</translation>
    </message>
    <message>
      <source>Annuler la vente en cours et vider le panier ?</source>
      <translation>Cancel the current sale and empty the cart?</translation>
    </message>
    <message>
      <source>Conserver le prix affiché au client, ou actualiser au nouveau tarif ?</source>
      <translation>Keep the price shown to the customer, or update to the new price?</translation>
    </message>
    <message>
      <source>Aucune session de caisse ouverte pour vous.</source>
      <translation>No till session open for you.</translation>
    </message>
    <message>
      <source>Ouvrez-la dans « Journée &amp; session » avant de vendre.</source>
      <translation>Open it in "Day &amp; session" before selling.</translation>
    </message>
    <message>
      <source>Rechercher un produit par nom</source>
      <translation>Search a product by name</translation>
    </message>
    <message>
      <source>Actualiser les tarifs</source>
      <translation>Update prices</translation>
    </message>
    <message>
      <source>PU</source>
      <translation>Unit pr.</translation>
    </message>
    <message>
      <source>PT</source>
      <translation>Total</translation>
    </message>
    <message>
      <source>Calculatrice</source>
      <translation>Calculator</translation>
    </message>
    <message>
      <source>L'ouverture sans vente est tracée dans le journal d'audit.</source>
      <translation>Opening without a sale is recorded in the audit log.</translation>
    </message>
    <message>
      <source>Paiement électronique</source>
      <translation>Electronic payment</translation>
    </message>
    <message>
      <source>Total payé en électronique</source>
      <translation>Total paid electronically</translation>
    </message>
    <message>
      <source>Reste à payer (espèces)</source>
      <translation>Remaining to pay (cash)</translation>
    </message>
    <message>
      <source>Choisir un client</source>
      <translation>Choose a customer</translation>
    </message>
    <message>
      <source>Aucun client enregistré.</source>
      <translation>No customer registered.</translation>
    </message>
    <message>
      <source>Dernières ventes</source>
      <translation>Last sales</translation>
    </message>
    <message>
      <source>Aucune vente validée sur la session en cours.</source>
      <translation>No validated sale in the current session.</translation>
    </message>
    <message>
      <source>APERÇU</source>
      <translation>PREVIEW</translation>
    </message>
    <message>
      <source>Vente non validée - document sans valeur de reçu</source>
      <translation>Sale not validated - this document is not a receipt</translation>
    </message>
    <message>
      <source>DUPLICATA</source>
      <translation>DUPLICATE</translation>
    </message>
    <message>
      <source>Copie conforme du reçu de caisse</source>
      <translation>True copy of the till receipt</translation>
    </message>
    <message>
      <source>Article</source>
      <translation>Item</translation>
    </message>
    <message>
      <source>P.U</source>
      <translation>Unit pr.</translation>
    </message>
    <message>
      <source>Total</source>
      <translation>Total</translation>
    </message>
    <message>
      <source>OFFERT</source>
      <translation>FREE</translation>
    </message>
    <message>
      <source>RÉDUCTION</source>
      <translation>DISCOUNT</translation>
    </message>
    <message>
      <source>FACTURE NORMALISÉE (FNE)</source>
      <translation>STANDARDIZED INVOICE (FNE)</translation>
    </message>
    <message>
      <source>Merci de votre visite !</source>
      <translation>Thank you for your visit!</translation>
    </message>
    <message>
      <source>Scanner à distance</source>
      <translation>Remote scanner</translation>
    </message>
    <message>
      <source>Recevoir les codes-barres du téléphone</source>
      <translation>Receive barcodes from the phone</translation>
    </message>
    <message>
      <source>Régénérer le jeton (déconnecte les téléphones)</source>
      <translation>Regenerate the token (disconnects the phones)</translation>
    </message>
    <message>
      <source>Le trafic est en HTTP sur le réseau local : à utiliser sur un réseau de confiance. Autorisez le port dans le pare-feu Windows.</source>
      <translation>Traffic is plain HTTP on the local network: use it only on a trusted network. Allow the port in the Windows firewall.</translation>
    </message>
    <message>
      <source>Dans l'application mobile, renseignez :</source>
      <translation>In the mobile app, enter:</translation>
    </message>
    <message>
      <source>Supprimer le client</source>
      <translation>Delete the customer</translation>
    </message>
    <message>
      <source>Nouveau client</source>
      <translation>New customer</translation>
    </message>
    <message>
      <source>Aucun client.</source>
      <translation>No customers.</translation>
    </message>
    <message>
      <source>Nouvelle commande fournisseur</source>
      <translation>New supplier order</translation>
    </message>
    <message>
      <source>Commander les produits en stock critique</source>
      <translation>Order the products with critical stock</translation>
    </message>
    <message>
      <source>Créer la commande</source>
      <translation>Create the order</translation>
    </message>
    <message>
      <source>En préparation</source>
      <translation>In preparation</translation>
    </message>
    <message>
      <source>Validées / livraison</source>
      <translation>Validated / delivery</translation>
    </message>
    <message>
      <source>Stock critique</source>
      <translation>Critical stock</translation>
    </message>
    <message>
      <source>Nouvelle commande</source>
      <translation>New order</translation>
    </message>
    <message>
      <source>Valider la commande</source>
      <translation>Validate the order</translation>
    </message>
    <message>
      <source>Import terminé</source>
      <translation>Import finished</translation>
    </message>
    <message>
      <source>Modèle vierge (CSV)</source>
      <translation>Blank template (CSV)</translation>
    </message>
    <message>
      <source>Modèle pré-rempli (CSV)</source>
      <translation>Pre-filled template (CSV)</translation>
    </message>
    <message>
      <source>Aucun composant : ajoutez-en depuis la liste de droite.</source>
      <translation>No components: add some from the list on the right.</translation>
    </message>
    <message>
      <source>Vider la composition ?</source>
      <translation>Clear the composition?</translation>
    </message>
    <message>
      <source>Tous les composants seront retirés.</source>
      <translation>All components will be removed.</translation>
    </message>
    <message>
      <source>Valider la composition</source>
      <translation>Validate the composition</translation>
    </message>
    <message>
      <source>Colonnes : type_parent, parent_codebarre, parent_libelle, composant_codebarre, composant_libelle, quantite. Les composants sont liés aux plats / menus et le coût d'achat des parents est recalculé.</source>
      <translation>Columns: type_parent, parent_codebarre, parent_libelle, composant_codebarre, composant_libelle, quantite. The components are linked to the dishes / menus and the purchase cost of the parents is recalculated.</translation>
    </message>
    <message>
      <source>Aucun droit sur la comptabilité.</source>
      <translation>No permission on accounting.</translation>
    </message>
    <message>
      <source>Compte déjà comptabilisé : numéro, nature et sens ne sont plus modifiables.</source>
      <translation>Account already posted: number, type and side can no longer be changed.</translation>
    </message>
    <message>
      <source>Solde normalement débiteur</source>
      <translation>Normally a debit balance</translation>
    </message>
    <message>
      <source>Compte actif</source>
      <translation>Active account</translation>
    </message>
    <message>
      <source>Supprimer le compte ?</source>
      <translation>Delete the account?</translation>
    </message>
    <message>
      <source>Classe</source>
      <translation>Class</translation>
    </message>
    <message>
      <source>Toutes les classes</source>
      <translation>All classes</translation>
    </message>
    <message>
      <source>Inactifs</source>
      <translation>Inactive</translation>
    </message>
    <message>
      <source>Aucun compte. Le plan comptable est vide : créez les comptes ou importez-le.</source>
      <translation>No accounts. The chart of accounts is empty: create the accounts or import it.</translation>
    </message>
    <message>
      <source>Débit</source>
      <translation>Debit</translation>
    </message>
    <message>
      <source>Journal</source>
      <translation>Journal</translation>
    </message>
    <message>
      <source>Tous les journaux</source>
      <translation>All journals</translation>
    </message>
    <message>
      <source>Opération diverse</source>
      <translation>Miscellaneous operation</translation>
    </message>
    <message>
      <source>Nouvelle écriture</source>
      <translation>New entry</translation>
    </message>
    <message>
      <source>Débloquer</source>
      <translation>Unlock</translation>
    </message>
    <message>
      <source>La clôture est définitive : plus aucune écriture ne pourra être passée sur cet exercice (réactivation possible par mot de passe).</source>
      <translation>Closing is final: no further entry can be posted to this fiscal year (it can be reactivated with a password).</translation>
    </message>
    <message>
      <source>Dernières écritures</source>
      <translation>Latest entries</translation>
    </message>
    <message>
      <source>Modèle actif</source>
      <translation>Active model</translation>
    </message>
    <message>
      <source>Sous-total</source>
      <translation>Subtotal</translation>
    </message>
    <message>
      <source>Montant toujours négatif</source>
      <translation>Amount always negative</translation>
    </message>
    <message>
      <source>Recréer</source>
      <translation>Recreate</translation>
    </message>
    <message>
      <source>Aucun modèle</source>
      <translation>No model</translation>
    </message>
    <message>
      <source>Nouveau modèle</source>
      <translation>New model</translation>
    </message>
    <message>
      <source>Nouvelle rubrique</source>
      <translation>New line item</translation>
    </message>
    <message>
      <source>Réinitialiser le courant</source>
      <translation>Reset the current one</translation>
    </message>
    <message>
      <source>Nouvel exercice</source>
      <translation>New fiscal year</translation>
    </message>
    <message>
      <source>Définir courant</source>
      <translation>Set as current</translation>
    </message>
    <message>
      <source>Réactiver</source>
      <translation>Reactivate</translation>
    </message>
    <message>
      <source>Relancer le contrôle</source>
      <translation>Run the check again</translation>
    </message>
    <message>
      <source>Aucune anomalie : la comptabilité est cohérente.</source>
      <translation>No anomalies: the accounts are consistent.</translation>
    </message>
    <message>
      <source>Supprimer l'exercice ?</source>
      <translation>Delete the fiscal year?</translation>
    </message>
    <message>
      <source>Confirmer la cession</source>
      <translation>Confirm the disposal</translation>
    </message>
    <message>
      <source>En service</source>
      <translation>In service</translation>
    </message>
    <message>
      <source>Cédées</source>
      <translation>Disposed</translation>
    </message>
    <message>
      <source>Comptabiliser toutes les dotations</source>
      <translation>Post all depreciation charges</translation>
    </message>
    <message>
      <source>Nouvelle immobilisation</source>
      <translation>New fixed asset</translation>
    </message>
    <message>
      <source>Aucune immobilisation.</source>
      <translation>No fixed assets.</translation>
    </message>
    <message>
      <source>Nouvelle déclaration de TVA</source>
      <translation>New VAT return</translation>
    </message>
    <message>
      <source>Calculer depuis les ventes et achats</source>
      <translation>Calculate from sales and purchases</translation>
    </message>
    <message>
      <source>Payer et comptabiliser</source>
      <translation>Pay and post</translation>
    </message>
    <message>
      <source>Brouillons</source>
      <translation>Drafts</translation>
    </message>
    <message>
      <source>Déclarées</source>
      <translation>Declared</translation>
    </message>
    <message>
      <source>Payées</source>
      <translation>Paid</translation>
    </message>
    <message>
      <source>Nouvelle déclaration</source>
      <translation>New return</translation>
    </message>
    <message>
      <source>Aucune déclaration de TVA.</source>
      <translation>No VAT returns.</translation>
    </message>
    <message>
      <source>Bienvenue sur Corvelle. Choisissez un module dans le menu.</source>
      <translation>Welcome to Corvelle. Choose a module from the menu.</translation>
    </message>
    <message>
      <source>Objectif et budget du mois</source>
      <translation>Target and budget for the month</translation>
    </message>
    <message>
      <source>CA des 8 derniers jours (en clair : cette semaine ; en grisé : la semaine précédente)</source>
      <translation>Revenue of the last 8 days (light: this week; grey: the previous week)</translation>
    </message>
    <message>
      <source>CA des 13 derniers mois (barre pleine : CA ; grisée : même mois l an passé ; trait : objectif ; pointillé : budget)</source>
      <translation>Revenue of the last 13 months (solid bar: revenue; grey: same month last year; line: target; dotted: budget)</translation>
    </message>
    <message>
      <source>CA du mois</source>
      <translation>Revenue for the month</translation>
    </message>
    <message>
      <source>Analyse financière</source>
      <translation>Financial analysis</translation>
    </message>
    <message>
      <source>Recommandations</source>
      <translation>Recommendations</translation>
    </message>
    <message>
      <source>Recommandations intelligentes</source>
      <translation>Smart recommendations</translation>
    </message>
    <message>
      <source>Aucun produit en alerte.</source>
      <translation>No products on alert.</translation>
    </message>
    <message>
      <source>Stock</source>
      <translation>Stock</translation>
    </message>
    <message>
      <source>Seuil</source>
      <translation>Threshold</translation>
    </message>
    <message>
      <source>Valeur</source>
      <translation>Value</translation>
    </message>
    <message>
      <source>Critique</source>
      <translation>Critical</translation>
    </message>
    <message>
      <source>Tout voir</source>
      <translation>View all</translation>
    </message>
    <message>
      <source>Aucun produit proche de la péremption.</source>
      <translation>No products close to expiry.</translation>
    </message>
    <message>
      <source>Réf. BL</source>
      <translation>Delivery note ref.</translation>
    </message>
    <message>
      <source>Qté restante</source>
      <translation>Remaining qty</translation>
    </message>
    <message>
      <source>Péremption</source>
      <translation>Expiry</translation>
    </message>
    <message>
      <source>Échéance</source>
      <translation>Due date</translation>
    </message>
    <message>
      <source>Non précisé (aucune écriture)</source>
      <translation>Not specified (no entry)</translation>
    </message>
    <message>
      <source>Crédit (dette fournisseur)</source>
      <translation>Credit (supplier debt)</translation>
    </message>
    <message>
      <source>Aucun type de dépense.</source>
      <translation>No expense types.</translation>
    </message>
    <message>
      <source>Nouveau devis</source>
      <translation>New quote</translation>
    </message>
    <message>
      <source>Aucun devis.</source>
      <translation>No quotes.</translation>
    </message>
    <message>
      <source>— Client occasionnel —</source>
      <translation>— Walk-in customer —</translation>
    </message>
    <message>
      <source>Devise du magasin</source>
      <translation>Store currency</translation>
    </message>
    <message>
      <source>Le devis et ses lignes seront supprimés définitivement.</source>
      <translation>The quote and its lines will be permanently deleted.</translation>
    </message>
    <message>
      <source>Client / infos</source>
      <translation>Customer / details</translation>
    </message>
    <message>
      <source>DEVIS PROFORMA</source>
      <translation>PROFORMA QUOTE</translation>
    </message>
    <message>
      <source>ANNULÉ</source>
      <translation>CANCELLED</translation>
    </message>
    <message>
      <source>COMMENTAIRE</source>
      <translation>COMMENT</translation>
    </message>
    <message>
      <source>Document établi à titre indicatif : le devis ne vaut pas facture.</source>
      <translation>Document issued for information only: the quote is not an invoice.</translation>
    </message>
    <message>
      <source>Supprimer le fournisseur</source>
      <translation>Delete the supplier</translation>
    </message>
    <message>
      <source>Désactivés</source>
      <translation>Disabled</translation>
    </message>
    <message>
      <source>Aucun fournisseur.</source>
      <translation>No suppliers.</translation>
    </message>
    <message>
      <source>Nouvelle ville</source>
      <translation>New city</translation>
    </message>
    <message>
      <source>Nouveau pays</source>
      <translation>New country</translation>
    </message>
    <message>
      <source>Nouveau bien</source>
      <translation>New property</translation>
    </message>
    <message>
      <source>Aucun bien.</source>
      <translation>No properties.</translation>
    </message>
    <message>
      <source>Nettoyage terminé</source>
      <translation>Cleaning finished</translation>
    </message>
    <message>
      <source>Ajouter une chambre</source>
      <translation>Add a room</translation>
    </message>
    <message>
      <source>Nouveau tarif</source>
      <translation>New rate</translation>
    </message>
    <message>
      <source>Aucun tarif.</source>
      <translation>No rates.</translation>
    </message>
    <message>
      <source>Effacer</source>
      <translation>Clear</translation>
    </message>
    <message>
      <source>Nouveau chauffeur</source>
      <translation>New driver</translation>
    </message>
    <message>
      <source>Nouveau technicien</source>
      <translation>New technician</translation>
    </message>
    <message>
      <source>Aucune demande de maintenance.</source>
      <translation>No maintenance requests.</translation>
    </message>
    <message>
      <source>Planifier une visite</source>
      <translation>Schedule a visit</translation>
    </message>
    <message>
      <source>Aucune visite.</source>
      <translation>No visits.</translation>
    </message>
    <message>
      <source>Nouvelle marque</source>
      <translation>New make</translation>
    </message>
    <message>
      <source>Nouvelle location</source>
      <translation>New rental</translation>
    </message>
    <message>
      <source>Aucune location.</source>
      <translation>No rentals.</translation>
    </message>
    <message>
      <source>Aucune avance avec un solde disponible.</source>
      <translation>No advance with an available balance.</translation>
    </message>
    <message>
      <source>Échéancier</source>
      <translation>Schedule</translation>
    </message>
    <message>
      <source>États des lieux</source>
      <translation>Inspection reports</translation>
    </message>
    <message>
      <source>Encaisser un loyer</source>
      <translation>Collect a rent payment</translation>
    </message>
    <message>
      <source>Caution</source>
      <translation>Deposit</translation>
    </message>
    <message>
      <source>Avance</source>
      <translation>Advance</translation>
    </message>
    <message>
      <source>Affecter une avance</source>
      <translation>Allocate an advance</translation>
    </message>
    <message>
      <source>État des lieux</source>
      <translation>Inspection report</translation>
    </message>
    <message>
      <source>Contrat : généré</source>
      <translation>Contract: generated</translation>
    </message>
    <message>
      <source>Contrat : envoyé</source>
      <translation>Contract: sent</translation>
    </message>
    <message>
      <source>Contrat : signé</source>
      <translation>Contract: signed</translation>
    </message>
    <message>
      <source>Contrat</source>
      <translation>Contract</translation>
    </message>
    <message>
      <source>Catégorie client</source>
      <translation>Customer category</translation>
    </message>
    <message>
      <source>Résilier</source>
      <translation>Terminate</translation>
    </message>
    <message>
      <source>Taux de commission</source>
      <translation>Commission rate</translation>
    </message>
    <message>
      <source>Générer un reversement</source>
      <translation>Generate a payout</translation>
    </message>
    <message>
      <source>Commissions</source>
      <translation>Commissions</translation>
    </message>
    <message>
      <source>Aucune commission.</source>
      <translation>No commissions.</translation>
    </message>
    <message>
      <source>Reversements</source>
      <translation>Payouts</translation>
    </message>
    <message>
      <source>Aucun reversement.</source>
      <translation>No payouts.</translation>
    </message>
    <message>
      <source>Effectuer</source>
      <translation>Process</translation>
    </message>
    <message>
      <source>Plan de paiement</source>
      <translation>Payment plan</translation>
    </message>
    <message>
      <source>Aucun plan pour cette échéance.</source>
      <translation>No plan for this instalment.</translation>
    </message>
    <message>
      <source>Aucune échéance impayée.</source>
      <translation>No unpaid instalments.</translation>
    </message>
    <message>
      <source>Relancer</source>
      <translation>Send a reminder</translation>
    </message>
    <message>
      <source>Promesse</source>
      <translation>Promise</translation>
    </message>
    <message>
      <source>Plan</source>
      <translation>Plan</translation>
    </message>
    <message>
      <source>Voir le plan</source>
      <translation>View the plan</translation>
    </message>
    <message>
      <source>Aucune réservation.</source>
      <translation>No reservations.</translation>
    </message>
    <message>
      <source>Services</source>
      <translation>Services</translation>
    </message>
    <message>
      <source>Check-in</source>
      <translation>Check-in</translation>
    </message>
    <message>
      <source>Check-out</source>
      <translation>Check-out</translation>
    </message>
    <message>
      <source>Ajouter un service</source>
      <translation>Add a service</translation>
    </message>
    <message>
      <source>Annuler la réservation</source>
      <translation>Cancel the reservation</translation>
    </message>
    <message>
      <source>Nouveau véhicule</source>
      <translation>New vehicle</translation>
    </message>
    <message>
      <source>Aucun véhicule.</source>
      <translation>No vehicles.</translation>
    </message>
    <message>
      <source>Achat</source>
      <translation>Purchase</translation>
    </message>
    <message>
      <source>Assurance</source>
      <translation>Insurance</translation>
    </message>
    <message>
      <source>Visite technique</source>
      <translation>Roadworthiness test</translation>
    </message>
    <message>
      <source>Plein</source>
      <translation>Fill-up</translation>
    </message>
    <message>
      <source>Incident</source>
      <translation>Incident</translation>
    </message>
    <message>
      <source>Essai</source>
      <translation>Test drive</translation>
    </message>
    <message>
      <source>Approbation</source>
      <translation>Approval</translation>
    </message>
    <message>
      <source>Nouvelle vente</source>
      <translation>New sale</translation>
    </message>
    <message>
      <source>À valider</source>
      <translation>To validate</translation>
    </message>
    <message>
      <source>Saisissez le montant total en espèces compté dans le tiroir-caisse.</source>
      <translation>Enter the total amount of cash counted in the cash drawer.</translation>
    </message>
    <message>
      <source>Journée</source>
      <translation>Sales day</translation>
    </message>
    <message>
      <source>Aucune journée ouverte.</source>
      <translation>No sales day open.</translation>
    </message>
    <message>
      <source>Ouvrir la journée</source>
      <translation>Open the sales day</translation>
    </message>
    <message>
      <source>Fermer la journée</source>
      <translation>Close the sales day</translation>
    </message>
    <message>
      <source>Ma session de caisse</source>
      <translation>My till session</translation>
    </message>
    <message>
      <source>Fermer ma session</source>
      <translation>Close my session</translation>
    </message>
    <message>
      <source>Aucune session ouverte pour vous.</source>
      <translation>No session open for you.</translation>
    </message>
    <message>
      <source>Dernières journées</source>
      <translation>Latest sales days</translation>
    </message>
    <message>
      <source>Licence globale</source>
      <translation>Global licence</translation>
    </message>
    <message>
      <source>Licences par poste</source>
      <translation>Licences per workstation</translation>
    </message>
    <message>
      <source>Dernières activations</source>
      <translation>Latest activations</translation>
    </message>
    <message>
      <source>Dernières décrémentations</source>
      <translation>Latest decrements</translation>
    </message>
    <message>
      <source>Dossier des fichiers de ce poste</source>
      <translation>Files folder of this workstation</translation>
    </message>
    <message>
      <source>Pour que tous les postes voient les mêmes documents, signatures et cachets, indiquez le même dossier réseau partagé sur chaque poste (ex. SERVEUR/corvelle en UNC, ou Z: pour un lecteur réseau). Le dossier doit être accessible en lecture et en écriture.</source>
      <translation>For every workstation to see the same documents, signatures and stamps, enter the same shared network folder on each workstation (e.g. SERVEUR/corvelle as a UNC path, or Z: for a network drive). The folder must be readable and writable.</translation>
    </message>
    <message>
      <source>Revenir au dossier local</source>
      <translation>Go back to the local folder</translation>
    </message>
    <message>
      <source>Les fichiers déjà présents dans l'ancien dossier ne sont pas déplacés : copiez-les à la main vers le nouveau dossier si nécessaire.</source>
      <translation>Files already in the old folder are not moved: copy them by hand to the new folder if needed.</translation>
    </message>
    <message>
      <source>La production doit utiliser https.</source>
      <translation>Production must use https.</translation>
    </message>
    <message>
      <source>Paramètres FNE enregistrés sur ce poste.</source>
      <translation>FNE settings saved on this workstation.</translation>
    </message>
    <message>
      <source>FNE — Facture Normalisée Électronique (DGI)</source>
      <translation>FNE — Standardized Electronic Invoice (tax authority)</translation>
    </message>
    <message>
      <source>Ces réglages sont propres à ce poste et stockés chiffrés. Le NCC de la société est celui de la fiche société.</source>
      <translation>These settings belong to this workstation and are stored encrypted. The company's NCC is the one on the company record.</translation>
    </message>
    <message>
      <source>Test (bac à sable DGI)</source>
      <translation>Test (tax authority sandbox)</translation>
    </message>
    <message>
      <source>Production</source>
      <translation>Production</translation>
    </message>
    <message>
      <source>Automatique à chaque vente</source>
      <translation>Automatic on every sale</translation>
    </message>
    <message>
      <source>Manuel (bouton dans Ventes)</source>
      <translation>Manual (button in Sales)</translation>
    </message>
    <message>
      <source>Afficher les clés</source>
      <translation>Show the keys</translation>
    </message>
    <message>
      <source>Éléments affichés en caisse</source>
      <translation>Items shown at the till</translation>
    </message>
    <message>
      <source>Aucun type de caisse.</source>
      <translation>No till types.</translation>
    </message>
    <message>
      <source>Ces moyens sont proposés dans le paiement « Autre » de la caisse.</source>
      <translation>These methods are offered in the till's "Other" payment.</translation>
    </message>
    <message>
      <source>Nouveau moyen</source>
      <translation>New method</translation>
    </message>
    <message>
      <source>Aucun moyen de paiement électronique configuré.</source>
      <translation>No electronic payment method configured.</translation>
    </message>
    <message>
      <source>Aucun paramètre accessible avec vos droits.</source>
      <translation>No settings available with your permissions.</translation>
    </message>
    <message>
      <source>Statut final</source>
      <translation>Final status</translation>
    </message>
    <message>
      <source>Aucun taux.</source>
      <translation>No rates.</translation>
    </message>
    <message>
      <source>Nouvelle devise</source>
      <translation>New currency</translation>
    </message>
    <message>
      <source>Supermarché</source>
      <translation>Supermarket</translation>
    </message>
    <message>
      <source>Restaurant</source>
      <translation>Restaurant</translation>
    </message>
    <message>
      <source>Mixte</source>
      <translation>Mixed</translation>
    </message>
    <message>
      <source>Gestion de stock</source>
      <translation>Stock management</translation>
    </message>
    <message>
      <source>Nouveau magasin</source>
      <translation>New store</translation>
    </message>
    <message>
      <source>Aucun magasin.</source>
      <translation>No stores.</translation>
    </message>
    <message>
      <source>Français</source>
      <translation>French</translation>
    </message>
    <message>
      <source>English</source>
      <translation>English</translation>
    </message>
    <message>
      <source>Aucune catégorie.</source>
      <translation>No categories.</translation>
    </message>
    <message>
      <source>Obligatoire</source>
      <translation>Required</translation>
    </message>
    <message>
      <source>Choix unique</source>
      <translation>Single choice</translation>
    </message>
    <message>
      <source>Consomme du stock</source>
      <translation>Uses stock</translation>
    </message>
    <message>
      <source>Aucun groupe de compléments.</source>
      <translation>No add-on groups.</translation>
    </message>
    <message>
      <source>Supprimer le produit</source>
      <translation>Delete the product</translation>
    </message>
    <message>
      <source>Aucun produit.</source>
      <translation>No products.</translation>
    </message>
    <message>
      <source>Gérer le stock</source>
      <translation>Manage stock</translation>
    </message>
    <message>
      <source>Nouveau centre</source>
      <translation>New centre</translation>
    </message>
    <message>
      <source>Aucun centre de coût.</source>
      <translation>No cost centres.</translation>
    </message>
    <message>
      <source>Aucune écriture sur la période.</source>
      <translation>No entries in this period.</translation>
    </message>
    <message>
      <source>Nouvel objectif</source>
      <translation>New target</translation>
    </message>
    <message>
      <source>Aucun objectif.</source>
      <translation>No targets.</translation>
    </message>
    <message>
      <source>Aucun objectif en attente de votre validation.</source>
      <translation>No target awaiting your approval.</translation>
    </message>
    <message>
      <source>Nouveau projet</source>
      <translation>New project</translation>
    </message>
    <message>
      <source>Aucun projet.</source>
      <translation>No projects.</translation>
    </message>
    <message>
      <source>Aucun lancement de projet en attente de votre validation.</source>
      <translation>No project launch awaiting your approval.</translation>
    </message>
    <message>
      <source>Voir</source>
      <translation>View</translation>
    </message>
    <message>
      <source>Supprimer le projet ?</source>
      <translation>Delete the project?</translation>
    </message>
    <message>
      <source>Projet</source>
      <translation>Project</translation>
    </message>
    <message>
      <source>Soumettre le lancement</source>
      <translation>Submit the launch</translation>
    </message>
    <message>
      <source>Ordre du jour</source>
      <translation>Agenda</translation>
    </message>
    <message>
      <source>Compte rendu</source>
      <translation>Minutes</translation>
    </message>
    <message>
      <source>Décisions</source>
      <translation>Decisions</translation>
    </message>
    <message>
      <source>Convertir en tâche</source>
      <translation>Convert to a task</translation>
    </message>
    <message>
      <source>Nouvelle tâche</source>
      <translation>New task</translation>
    </message>
    <message>
      <source>Aucune tâche.</source>
      <translation>No tasks.</translation>
    </message>
    <message>
      <source>Participants</source>
      <translation>Participants</translation>
    </message>
    <message>
      <source>Supprimer la tâche ?</source>
      <translation>Delete the task?</translation>
    </message>
    <message>
      <source>Tâche</source>
      <translation>Task</translation>
    </message>
    <message>
      <source>Bloquée par une dépendance non terminée.</source>
      <translation>Blocked by an unfinished dependency.</translation>
    </message>
    <message>
      <source>Progression</source>
      <translation>Progress</translation>
    </message>
    <message>
      <source>Ajouter du temps</source>
      <translation>Add time</translation>
    </message>
    <message>
      <source>Actives</source>
      <translation>Active</translation>
    </message>
    <message>
      <source>Inactives</source>
      <translation>Inactive</translation>
    </message>
    <message>
      <source>Expirées</source>
      <translation>Expired</translation>
    </message>
    <message>
      <source>Marquer les expirées</source>
      <translation>Mark the expired ones</translation>
    </message>
    <message>
      <source>Permanente (sans dates)</source>
      <translation>Permanent (no dates)</translation>
    </message>
    <message>
      <source>Lundi</source>
      <translation>Monday</translation>
    </message>
    <message>
      <source>Mardi</source>
      <translation>Tuesday</translation>
    </message>
    <message>
      <source>Mercredi</source>
      <translation>Wednesday</translation>
    </message>
    <message>
      <source>Jeudi</source>
      <translation>Thursday</translation>
    </message>
    <message>
      <source>Vendredi</source>
      <translation>Friday</translation>
    </message>
    <message>
      <source>Samedi</source>
      <translation>Saturday</translation>
    </message>
    <message>
      <source>Pourcentage</source>
      <translation>Percentage</translation>
    </message>
    <message>
      <source>Montant fixe</source>
      <translation>Fixed amount</translation>
    </message>
    <message>
      <source>Depuis toujours</source>
      <translation>All time</translation>
    </message>
    <message>
      <source>Année</source>
      <translation>Year</translation>
    </message>
    <message>
      <source>Seuil (≥ X achats)</source>
      <translation>Threshold (≥ X purchases)</translation>
    </message>
    <message>
      <source>Palier (tous les X)</source>
      <translation>Tier (every X)</translation>
    </message>
    <message>
      <source>Promotion active</source>
      <translation>Active promotion</translation>
    </message>
    <message>
      <source>Aucune donnée.</source>
      <translation>No data.</translation>
    </message>
    <message>
      <source>Aucune ligne ne correspond au filtre.</source>
      <translation>No row matches the filter.</translation>
    </message>
    <message>
      <source>RÉCENTS</source>
      <translation>RECENT</translation>
    </message>
    <message>
      <source>Aucun rapport ne correspond. Essayez un autre mot (ex. ventes, stock, crédit, mois).</source>
      <translation>No report matches. Try another word (e.g. sales, stock, credit, month).</translation>
    </message>
    <message>
      <source>Aucun rapport accessible avec vos droits.</source>
      <translation>No report available with your permissions.</translation>
    </message>
    <message>
      <source>Choisissez un rapport dans la liste.</source>
      <translation>Choose a report from the list.</translation>
    </message>
    <message>
      <source>Générer</source>
      <translation>Generate</translation>
    </message>
    <message>
      <source>Word</source>
      <translation>Word</translation>
    </message>
    <message>
      <source>XML DGI</source>
      <translation>Tax authority XML</translation>
    </message>
    <message>
      <source>Avoir</source>
      <translation>Credit note</translation>
    </message>
    <message>
      <source>Aucun avoir émis.</source>
      <translation>No credit notes issued.</translation>
    </message>
    <message>
      <source>Générer l'avoir</source>
      <translation>Generate the credit note</translation>
    </message>
    <message>
      <source>Annuler la commande</source>
      <translation>Cancel the order</translation>
    </message>
    <message>
      <source>Supprimer cette commande ?</source>
      <translation>Delete this order?</translation>
    </message>
    <message>
      <source>Elle sera retirée de la liste (action tracée dans le journal).</source>
      <translation>It will be removed from the list (action recorded in the log).</translation>
    </message>
    <message>
      <source>Toute la période</source>
      <translation>Whole period</translation>
    </message>
    <message>
      <source>7 derniers jours</source>
      <translation>Last 7 days</translation>
    </message>
    <message>
      <source>En retard</source>
      <translation>Late</translation>
    </message>
    <message>
      <source>Vider l'historique ?</source>
      <translation>Clear the history?</translation>
    </message>
    <message>
      <source>Aujourd'hui</source>
      <translation>Today</translation>
    </message>
    <message>
      <source>Vider l'historique</source>
      <translation>Clear the history</translation>
    </message>
    <message>
      <source>Récupérer</source>
      <translation>Retrieve</translation>
    </message>
    <message>
      <source>Précommandes</source>
      <translation>Pre-orders</translation>
    </message>
    <message>
      <source>Paramètres de précommande enregistrés.</source>
      <translation>Pre-order settings saved.</translation>
    </message>
    <message>
      <source>Scannez pour commander</source>
      <translation>Scan to order</translation>
    </message>
    <message>
      <source>Commander</source>
      <translation>Order</translation>
    </message>
    <message>
      <source>QR codes des tables</source>
      <translation>Table QR codes</translation>
    </message>
    <message>
      <source>Aperçu</source>
      <translation>Preview</translation>
    </message>
    <message>
      <source>L'adresse doit commencer par http:// ou https://.</source>
      <translation>The address must start with http:// or https://.</translation>
    </message>
    <message>
      <source>— Sans compte client —</source>
      <translation>— No customer account —</translation>
    </message>
    <message>
      <source>— Aucune —</source>
      <translation>— None —</translation>
    </message>
    <message>
      <source>Vérifier la table</source>
      <translation>Check the table</translation>
    </message>
    <message>
      <source>Aucun paiement.</source>
      <translation>No payments.</translation>
    </message>
    <message>
      <source>Rembourser</source>
      <translation>Refund</translation>
    </message>
    <message>
      <source>Ouvrir la session restaurant</source>
      <translation>Open the restaurant session</translation>
    </message>
    <message>
      <source>Fermer la session restaurant</source>
      <translation>Close the restaurant session</translation>
    </message>
    <message>
      <source>Les articles non envoyés sont supprimés ; ceux déjà en cuisine sont conservés comme annulés.</source>
      <translation>Items not yet sent are deleted; those already in the kitchen are kept as cancelled.</translation>
    </message>
    <message>
      <source>Déplacer cette commande</source>
      <translation>Move this order</translation>
    </message>
    <message>
      <source>Mettre celle-ci en attente et ouvrir une nouvelle commande</source>
      <translation>Put this one on hold and open a new order</translation>
    </message>
    <message>
      <source>Fusionner</source>
      <translation>Merge</translation>
    </message>
    <message>
      <source>Transférer la commande à…</source>
      <translation>Transfer the order to…</translation>
    </message>
    <message>
      <source>Aucun événement.</source>
      <translation>No events.</translation>
    </message>
    <message>
      <source>Espèce</source>
      <translation>Cash</translation>
    </message>
    <message>
      <source>Autre</source>
      <translation>Other</translation>
    </message>
    <message>
      <source>Client</source>
      <translation>Customer</translation>
    </message>
    <message>
      <source>Aucune session de caisse restaurant ouverte pour vous.</source>
      <translation>No restaurant till session open for you.</translation>
    </message>
    <message>
      <source>Aucune commande en attente.</source>
      <translation>No orders on hold.</translation>
    </message>
    <message>
      <source>Commande en cours</source>
      <translation>Current order</translation>
    </message>
    <message>
      <source>Changer de table</source>
      <translation>Change table</translation>
    </message>
    <message>
      <source>Passer sur place</source>
      <translation>Switch to dine-in</translation>
    </message>
    <message>
      <source>Nouvelle commande à emporter</source>
      <translation>New takeaway order</translation>
    </message>
    <message>
      <source>Libérer une table</source>
      <translation>Free a table</translation>
    </message>
    <message>
      <source>Fusionner des tables</source>
      <translation>Merge tables</translation>
    </message>
    <message>
      <source>Séparer des tables</source>
      <translation>Split tables</translation>
    </message>
    <message>
      <source>Transférer à un autre serveur</source>
      <translation>Transfer to another waiter</translation>
    </message>
    <message>
      <source>Transformer en précommande</source>
      <translation>Turn into a pre-order</translation>
    </message>
    <message>
      <source>Paramètres des précommandes</source>
      <translation>Pre-order settings</translation>
    </message>
    <message>
      <source>Panier vide</source>
      <translation>Empty cart</translation>
    </message>
    <message>
      <source>Sélectionnez des plats</source>
      <translation>Select dishes</translation>
    </message>
    <message>
      <source>En cuisine</source>
      <translation>In the kitchen</translation>
    </message>
    <message>
      <source>Prête</source>
      <translation>Ready</translation>
    </message>
    <message>
      <source>Servie</source>
      <translation>Served</translation>
    </message>
    <message>
      <source>À encaisser</source>
      <translation>To collect</translation>
    </message>
    <message>
      <source>Attente</source>
      <translation>Waiting</translation>
    </message>
    <message>
      <source>Procéder au paiement</source>
      <translation>Proceed to payment</translation>
    </message>
    <message>
      <source>Annuler l'article</source>
      <translation>Cancel the item</translation>
    </message>
    <message>
      <source>Cette action est irréversible.</source>
      <translation>This action cannot be undone.</translation>
    </message>
    <message>
      <source>Supprimer définitivement</source>
      <translation>Delete permanently</translation>
    </message>
    <message>
      <source>QR des tables</source>
      <translation>Table QR codes</translation>
    </message>
    <message>
      <source>QR unique</source>
      <translation>Single QR code</translation>
    </message>
    <message>
      <source>Nouvelle table</source>
      <translation>New table</translation>
    </message>
    <message>
      <source>Table Service (réservée aux serveurs, une seule)</source>
      <translation>Service table (reserved for waiters, only one)</translation>
    </message>
    <message>
      <source>Rien de nouveau à envoyer.</source>
      <translation>Nothing new to send.</translation>
    </message>
    <message>
      <source>Nouvelle affectation</source>
      <translation>New assignment</translation>
    </message>
    <message>
      <source>Aucune affectation.</source>
      <translation>No assignments.</translation>
    </message>
    <message>
      <source>Droit « rh.bulletins.manage » requis.</source>
      <translation>Permission "rh.bulletins.manage" required.</translation>
    </message>
    <message>
      <source>Générer le mois</source>
      <translation>Generate the month</translation>
    </message>
    <message>
      <source>Valider la sélection</source>
      <translation>Validate the selection</translation>
    </message>
    <message>
      <source>Imprimer la sélection</source>
      <translation>Print the selection</translation>
    </message>
    <message>
      <source>Signer la sélection</source>
      <translation>Sign the selection</translation>
    </message>
    <message>
      <source>Aucun bulletin pour cette période.</source>
      <translation>No payslips for this period.</translation>
    </message>
    <message>
      <source>BULLETIN DE PAIE</source>
      <translation>PAYSLIP</translation>
    </message>
    <message>
      <source>SALARIÉ</source>
      <translation>EMPLOYEE</translation>
    </message>
    <message>
      <source>ITS</source>
      <translation>ITS</translation>
    </message>
    <message>
      <source>Cotisations salariales</source>
      <translation>Employee contributions</translation>
    </message>
    <message>
      <source>Autres retenues</source>
      <translation>Other deductions</translation>
    </message>
    <message>
      <source>NET À PAYER</source>
      <translation>NET PAY</translation>
    </message>
    <message>
      <source>Charges patronales</source>
      <translation>Employer contributions</translation>
    </message>
    <message>
      <source>Aucune demande de congé.</source>
      <translation>No leave requests.</translation>
    </message>
    <message>
      <source>Aucune demande de congé en attente de votre validation.</source>
      <translation>No leave request awaiting your approval.</translation>
    </message>
    <message>
      <source>Aucun solde enregistré pour cette année (créé à la première demande).</source>
      <translation>No balance recorded for this year (created with the first request).</translation>
    </message>
    <message>
      <source>Droit « rh.contrats.manage » requis pour consulter les contrats.</source>
      <translation>Permission "rh.contrats.manage" required to view contracts.</translation>
    </message>
    <message>
      <source>Nouveau contrat</source>
      <translation>New contract</translation>
    </message>
    <message>
      <source>Aucun contrat.</source>
      <translation>No contracts.</translation>
    </message>
    <message>
      <source>Aucun bulletin validé ou payé pour ce mois.</source>
      <translation>No validated or paid payslip for this month.</translation>
    </message>
    <message>
      <source>Aucune déclaration.</source>
      <translation>No declarations.</translation>
    </message>
    <message>
      <source>Notes par défaut</source>
      <translation>Default ratings</translation>
    </message>
    <message>
      <source>Nouvelle évaluation</source>
      <translation>New evaluation</translation>
    </message>
    <message>
      <source>Aucune évaluation.</source>
      <translation>No evaluations.</translation>
    </message>
    <message>
      <source>Nouvelle sanction</source>
      <translation>New disciplinary action</translation>
    </message>
    <message>
      <source>Aucune sanction.</source>
      <translation>No disciplinary actions.</translation>
    </message>
    <message>
      <source>Nouvelle formation</source>
      <translation>New training</translation>
    </message>
    <message>
      <source>Aucune formation.</source>
      <translation>No trainings.</translation>
    </message>
    <message>
      <source>Ajouter un participant</source>
      <translation>Add a participant</translation>
    </message>
    <message>
      <source>Non défini</source>
      <translation>Not defined</translation>
    </message>
    <message>
      <source>Cachet et signature du responsable</source>
      <translation>Manager's stamp and signature</translation>
    </message>
    <message>
      <source>Aucune société configurée.</source>
      <translation>No company configured.</translation>
    </message>
    <message>
      <source>Nom du responsable</source>
      <translation>Manager's name</translation>
    </message>
    <message>
      <source>Aucune heure supplémentaire.</source>
      <translation>No overtime.</translation>
    </message>
    <message>
      <source>Marquer envoyé</source>
      <translation>Mark as sent</translation>
    </message>
    <message>
      <source>Patrons</source>
      <translation>Templates</translation>
    </message>
    <message>
      <source>Nouveau patron</source>
      <translation>New template</translation>
    </message>
    <message>
      <source>Variables personnalisées</source>
      <translation>Custom variables</translation>
    </message>
    <message>
      <source>Nouvelle variable</source>
      <translation>New variable</translation>
    </message>
    <message>
      <source>Variables standard</source>
      <translation>Standard variables</translation>
    </message>
    <message>
      <source>Aucun collaborateur.</source>
      <translation>No team members.</translation>
    </message>
    <message>
      <source>Lier mon compte à une fiche</source>
      <translation>Link my account to a record</translation>
    </message>
    <message>
      <source>Contactez les ressources humaines.</source>
      <translation>Contact human resources.</translation>
    </message>
    <message>
      <source>Demander un congé</source>
      <translation>Request leave</translation>
    </message>
    <message>
      <source>Aucune fiche employé n'est rattachée à votre compte.</source>
      <translation>No employee record is linked to your account.</translation>
    </message>
    <message>
      <source>Nouvelle note</source>
      <translation>New expense report</translation>
    </message>
    <message>
      <source>Aucune note de frais.</source>
      <translation>No expense reports.</translation>
    </message>
    <message>
      <source>Aucune note de frais en attente de votre validation.</source>
      <translation>No expense report awaiting your approval.</translation>
    </message>
    <message>
      <source>Cachet et signature</source>
      <translation>Stamp and signature</translation>
    </message>
    <message>
      <source>Aucun paramètre enregistré : valeurs de repli (26 jours ouvrés, 8 h par jour, arrivée 08:00).</source>
      <translation>No settings saved: fallback values (26 working days, 8 h per day, arrival 08:00).</translation>
    </message>
    <message>
      <source>Aucune ligne.</source>
      <translation>No lines.</translation>
    </message>
    <message>
      <source>Pointage</source>
      <translation>Time clock</translation>
    </message>
    <message>
      <source>Aucun pointage ce jour-là.</source>
      <translation>No clock-in that day.</translation>
    </message>
    <message>
      <source>Aucune absence.</source>
      <translation>No absences.</translation>
    </message>
    <message>
      <source>Demande de prêt</source>
      <translation>Loan request</translation>
    </message>
    <message>
      <source>Demande de prêt enregistrée.</source>
      <translation>Loan request recorded.</translation>
    </message>
    <message>
      <source>Aucun prêt.</source>
      <translation>No loans.</translation>
    </message>
    <message>
      <source>Aucun prêt : créez-en un avec « Demande de prêt ».</source>
      <translation>No loan: create one with “Loan request”.</translation>
    </message>
    <message>
      <source>Aucune avance.</source>
      <translation>No advances.</translation>
    </message>
    <message>
      <source>Nouvel équipement</source>
      <translation>New equipment</translation>
    </message>
    <message>
      <source>Aucun équipement.</source>
      <translation>No equipment.</translation>
    </message>
    <message>
      <source>Nouvelle offre</source>
      <translation>New job offer</translation>
    </message>
    <message>
      <source>Candidature</source>
      <translation>Application</translation>
    </message>
    <message>
      <source>Aucune candidature.</source>
      <translation>No applications.</translation>
    </message>
    <message>
      <source>Entretien</source>
      <translation>Interview</translation>
    </message>
    <message>
      <source>Aucune offre d'emploi.</source>
      <translation>No job offers.</translation>
    </message>
    <message>
      <source>Contrats arrivant à échéance (30 jours)</source>
      <translation>Contracts ending soon (30 days)</translation>
    </message>
    <message>
      <source>Effectif par service</source>
      <translation>Headcount by department</translation>
    </message>
    <message>
      <source>Répartition par sexe</source>
      <translation>Breakdown by gender</translation>
    </message>
    <message>
      <source>Masse salariale (net à payer) par mois</source>
      <translation>Payroll (net pay) by month</translation>
    </message>
    <message>
      <source>Aucun bulletin.</source>
      <translation>No payslips.</translation>
    </message>
    <message>
      <source>Anniversaires du jour</source>
      <translation>Today's birthdays</translation>
    </message>
    <message>
      <source>Employés</source>
      <translation>Employees</translation>
    </message>
    <message>
      <source>Nouvel employé</source>
      <translation>New employee</translation>
    </message>
    <message>
      <source>Choisir</source>
      <translation>Choose</translation>
    </message>
    <message>
      <source>Configuration</source>
      <translation>Configuration</translation>
    </message>
    <message>
      <source>Sauvegarde automatique (application ouverte)</source>
      <translation>Automatic backup (while the application is open)</translation>
    </message>
    <message>
      <source>Sauvegarder maintenant</source>
      <translation>Back up now</translation>
    </message>
    <message>
      <source>Nettoyer les anciennes</source>
      <translation>Clean up old ones</translation>
    </message>
    <message>
      <source>Sauvegardes disponibles</source>
      <translation>Available backups</translation>
    </message>
    <message>
      <source>Aucune sauvegarde dans le dossier configuré.</source>
      <translation>No backups in the configured folder.</translation>
    </message>
    <message>
      <source>Restaurer cette sauvegarde ?</source>
      <translation>Restore this backup?</translation>
    </message>
    <message>
      <source>Connexion à la base Corvelle</source>
      <translation>Connection to the Corvelle database</translation>
    </message>
    <message>
      <source>Connexion chiffrée (TLS)</source>
      <translation>Encrypted connection (TLS)</translation>
    </message>
    <message>
      <source>Tester et enregistrer</source>
      <translation>Test and save</translation>
    </message>
    <message>
      <source>Les données valides seront enregistrées dans la base.</source>
      <translation>Valid data will be saved to the database.</translation>
    </message>
    <message>
      <source>Choisir un fichier</source>
      <translation>Choose a file</translation>
    </message>
    <message>
      <source>Télécharger le modèle</source>
      <translation>Download the template</translation>
    </message>
    <message>
      <source>Aucune donnée à exporter.</source>
      <translation>No data to export.</translation>
    </message>
    <message>
      <source>Exporter</source>
      <translation>Export</translation>
    </message>
    <message>
      <source>Ce module sera porté dans une prochaine étape.</source>
      <translation>This module will be ported in a later step.</translation>
    </message>
    <message>
      <source>Le stock de chaque produit sera remplacé par la quantité comptée et les écarts seront comptabilisés. Continuer ?</source>
      <translation>The stock of each product will be replaced by the counted quantity and the differences will be posted. Continue?</translation>
    </message>
    <message>
      <source>Oui, valider</source>
      <translation>Yes, validate</translation>
    </message>
    <message>
      <source>Aucun inventaire.</source>
      <translation>No inventories.</translation>
    </message>
    <message>
      <source>Aucun mouvement sur la période.</source>
      <translation>No movements in this period.</translation>
    </message>
    <message>
      <source>Une sous-famille</source>
      <translation>A subfamily</translation>
    </message>
    <message>
      <source>Une sélection de produits</source>
      <translation>A selection of products</translation>
    </message>
    <message>
      <source>Pourcentage (+ %)</source>
      <translation>Percentage (+ %)</translation>
    </message>
    <message>
      <source>Montant fixe (+ FCFA)</source>
      <translation>Fixed amount (+ FCFA)</translation>
    </message>
    <message>
      <source>Nouveau contexte</source>
      <translation>New context</translation>
    </message>
    <message>
      <source>Aucun contexte de vente.</source>
      <translation>No sales contexts.</translation>
    </message>
    <message>
      <source>Nouvelle surcharge</source>
      <translation>New surcharge</translation>
    </message>
    <message>
      <source>Aucune surcharge pour ce contexte.</source>
      <translation>No surcharge for this context.</translation>
    </message>
    <message>
      <source>Cherchez un produit pour définir ses prix par contexte.</source>
      <translation>Search a product to set its prices per context.</translation>
    </message>
    <message>
      <source>Aucun contexte actif.</source>
      <translation>No active context.</translation>
    </message>
    <message>
      <source>Merci</source>
      <translation>Thank you</translation>
    </message>
    <message>
      <source>Enregistrer le règlement</source>
      <translation>Save the settlement</translation>
    </message>
    <message>
      <source>Règlement global</source>
      <translation>Global settlement</translation>
    </message>
    <message>
      <source>Régler</source>
      <translation>Settle</translation>
    </message>
    <message>
      <source>Annuler ce règlement ?</source>
      <translation>Cancel this settlement?</translation>
    </message>
    <message>
      <source>Annuler le règlement</source>
      <translation>Cancel the settlement</translation>
    </message>
    <message>
      <source>Tous les modes</source>
      <translation>All methods</translation>
    </message>
    <message>
      <source>Oui</source>
      <translation>Yes</translation>
    </message>
    <message>
      <source>Entrée</source>
      <translation>In</translation>
    </message>
    <message>
      <source>Sortie</source>
      <translation>Out</translation>
    </message>
    <message>
      <source>Retour au coffre</source>
      <translation>Back to the safe</translation>
    </message>
    <message>
      <source>Ouvrir une session</source>
      <translation>Open a session</translation>
    </message>
    <message>
      <source>Fermer (point)</source>
      <translation>Close (count)</translation>
    </message>
    <message>
      <source>Fermer sans session</source>
      <translation>Close without a session</translation>
    </message>
    <message>
      <source>Point en attente de validation hiérarchique</source>
      <translation>Count awaiting management approval</translation>
    </message>
    <message>
      <source>Nouveau coffre</source>
      <translation>New safe</translation>
    </message>
    <message>
      <source>Aucun coffre-fort.</source>
      <translation>No safes.</translation>
    </message>
    <message>
      <source>Vers un coffre</source>
      <translation>To a safe</translation>
    </message>
    <message>
      <source>Guichets</source>
      <translation>Counters</translation>
    </message>
    <message>
      <source>Guichet</source>
      <translation>Counter</translation>
    </message>
    <message>
      <source>Aucun transfert.</source>
      <translation>No transfers.</translation>
    </message>
    <message>
      <source>Réceptionner</source>
      <translation>Receive</translation>
    </message>
    <message>
      <source>Aucun compte bancaire enregistré.</source>
      <translation>No bank account registered.</translation>
    </message>
    <message>
      <source>Versement</source>
      <translation>Deposit</translation>
    </message>
    <message>
      <source>Retrait</source>
      <translation>Withdrawal</translation>
    </message>
    <message>
      <source>Dépôt depuis un coffre</source>
      <translation>Deposit from a safe</translation>
    </message>
    <message>
      <source>Retrait vers un coffre</source>
      <translation>Withdrawal to a safe</translation>
    </message>
    <message>
      <source>Mot de passe réinitialisé</source>
      <translation>Password reset</translation>
    </message>
    <message>
      <source>Copier</source>
      <translation>Copy</translation>
    </message>
    <message>
      <source>Nouvel utilisateur</source>
      <translation>New user</translation>
    </message>
    <message>
      <source>Aucun utilisateur.</source>
      <translation>No users.</translation>
    </message>
    <message>
      <source>Aucune permission disponible pour votre abonnement.</source>
      <translation>No permission available for your subscription.</translation>
    </message>
    <message>
      <source>Tout / rien</source>
      <translation>All / none</translation>
    </message>
    <message>
      <source>Supprimer le groupe</source>
      <translation>Delete the group</translation>
    </message>
    <message>
      <source>Aucun détail.</source>
      <translation>No details.</translation>
    </message>
    <message>
      <source>Oui, annuler la vente</source>
      <translation>Yes, cancel the sale</translation>
    </message>
    <message>
      <source>Inclure les annulées</source>
      <translation>Include cancelled ones</translation>
    </message>
    <message>
      <source>Cette vente n'a encore jamais été certifiée.</source>
      <translation>This sale has never been certified yet.</translation>
    </message>
    <message>
      <source>Électronique</source>
      <translation>Electronic</translation>
    </message>
    <message>
      <source>La vente est enregistrée à crédit : aucun encaissement maintenant.</source>
      <translation>The sale is recorded on credit: no payment collected now.</translation>
    </message>
    <message>
      <source>Valider la vente</source>
      <translation>Validate the sale</translation>
    </message>
    <message>
      <source>Précommande</source>
      <translation>Pre-order</translation>
    </message>
    <message>
      <source>Annuler cette vente ?</source>
      <translation>Cancel this sale?</translation>
    </message>
    <message>
      <source>Le stock sera remis et les écritures comptables contre-passées.</source>
      <translation>The stock will be put back and the accounting entries reversed.</translation>
    </message>
    <message>
      <source>Aucun versement.</source>
      <translation>No deposits.</translation>
    </message>
    <message>
      <source>Recevoir les codes-barres lus par un téléphone sur ce poste.</source>
      <translation>Receive barcodes read by a phone on this workstation.</translation>
    </message>
    <message>
      <source>Configurer le scanner à distance</source>
      <translation>Configure the remote scanner</translation>
    </message>
    <message>
      <source>Aucun produit trouvé</source>
      <translation>No product found</translation>
    </message>
    <message>
      <source>Nom du produit</source>
      <translation>Product name</translation>
    </message>
    <message>
      <source>N° du BL / facture</source>
      <translation>Delivery note / invoice no.</translation>
    </message>
    <message>
      <source>Fournisseur</source>
      <translation>Supplier</translation>
    </message>
    <message>
      <source>Commande liée (facultatif)</source>
      <translation>Linked order (optional)</translation>
    </message>
    <message>
      <source>Commentaire</source>
      <translation>Comment</translation>
    </message>
    <message>
      <source>N° de BL, fournisseur, commande</source>
      <translation>Delivery note no., supplier, order</translation>
    </message>
    <message>
      <source>Ajouter un produit</source>
      <translation>Add a product</translation>
    </message>
    <message>
      <source>Livré</source>
      <translation>Delivered</translation>
    </message>
    <message>
      <source>PU HT</source>
      <translation>Unit price excl. tax</translation>
    </message>
    <message>
      <source>Retirer</source>
      <translation>Remove</translation>
    </message>
    <message>
      <source>Identifiant, e-mail ou nom</source>
      <translation>Username, e-mail or name</translation>
    </message>
    <message>
      <source>Mot de passe</source>
      <translation>Password</translation>
    </message>
    <message>
      <source>Caisse</source>
      <translation>Till</translation>
    </message>
    <message>
      <source>Motif (5 caractères minimum)</source>
      <translation>Reason (5 characters minimum)</translation>
    </message>
    <message>
      <source>Opération</source>
      <translation>Operation</translation>
    </message>
    <message>
      <source>Référence</source>
      <translation>Reference</translation>
    </message>
    <message>
      <source>Tiers</source>
      <translation>Third party</translation>
    </message>
    <message>
      <source>Mode exact</source>
      <translation>Exact method</translation>
    </message>
    <message>
      <source>Utilisateur</source>
      <translation>User</translation>
    </message>
    <message>
      <source>Libellé</source>
      <translation>Label</translation>
    </message>
    <message>
      <source>Type</source>
      <translation>Type</translation>
    </message>
    <message>
      <source>Périodicité</source>
      <translation>Frequency</translation>
    </message>
    <message>
      <source>Montant prévu</source>
      <translation>Planned amount</translation>
    </message>
    <message>
      <source>Notes</source>
      <translation>Notes</translation>
    </message>
    <message>
      <source>Méthode de proposition</source>
      <translation>Proposal method</translation>
    </message>
    <message>
      <source>Périodes</source>
      <translation>Periods</translation>
    </message>
    <message>
      <source>Taux %</source>
      <translation>Rate %</translation>
    </message>
    <message>
      <source>Commentaire (facultatif)</source>
      <translation>Comment (optional)</translation>
    </message>
    <message>
      <source>Nom ou code client</source>
      <translation>Customer name or code</translation>
    </message>
    <message>
      <source>Copier le jeton</source>
      <translation>Copy the token</translation>
    </message>
    <message>
      <source>Code, nom, téléphone, e-mail, compte</source>
      <translation>Code, name, phone, e-mail, account</translation>
    </message>
    <message>
      <source>N° de commande, fournisseur, utilisateur</source>
      <translation>Order no., supplier, user</translation>
    </message>
    <message>
      <source>Quantité</source>
      <translation>Quantity</translation>
    </message>
    <message>
      <source>Changer la quantité</source>
      <translation>Change the quantity</translation>
    </message>
    <message>
      <source>Modèles d'import</source>
      <translation>Import templates</translation>
    </message>
    <message>
      <source>Prix de vente TTC</source>
      <translation>Selling price incl. tax</translation>
    </message>
    <message>
      <source>Chercher</source>
      <translation>Search</translation>
    </message>
    <message>
      <source>Numéro de compte</source>
      <translation>Account number</translation>
    </message>
    <message>
      <source>Compte parent</source>
      <translation>Parent account</translation>
    </message>
    <message>
      <source>Nature</source>
      <translation>Type</translation>
    </message>
    <message>
      <source>Catégorie</source>
      <translation>Category</translation>
    </message>
    <message>
      <source>Description</source>
      <translation>Description</translation>
    </message>
    <message>
      <source>Numéro ou libellé</source>
      <translation>Number or label</translation>
    </message>
    <message>
      <source>Compte à débiter</source>
      <translation>Account to debit</translation>
    </message>
    <message>
      <source>Compte à créditer</source>
      <translation>Account to credit</translation>
    </message>
    <message>
      <source>Montant</source>
      <translation>Amount</translation>
    </message>
    <message>
      <source>Compte</source>
      <translation>Account</translation>
    </message>
    <message>
      <source>Votre mot de passe</source>
      <translation>Your password</translation>
    </message>
    <message>
      <source>Code technique</source>
      <translation>Technical code</translation>
    </message>
    <message>
      <source>Intitulé de la colonne de référence</source>
      <translation>Title of the reference column</translation>
    </message>
    <message>
      <source>Section</source>
      <translation>Section</translation>
    </message>
    <message>
      <source>Code de référence</source>
      <translation>Reference code</translation>
    </message>
    <message>
      <source>Ordre</source>
      <translation>Order</translation>
    </message>
    <message>
      <source>Rubrique parente (sous-total)</source>
      <translation>Parent line item (subtotal)</translation>
    </message>
    <message>
      <source>Préfixe de compte</source>
      <translation>Account prefix</translation>
    </message>
    <message>
      <source>Modifier le modèle</source>
      <translation>Edit the model</translation>
    </message>
    <message>
      <source>Supprimer le modèle</source>
      <translation>Delete the model</translation>
    </message>
    <message>
      <source>Ajouter un compte</source>
      <translation>Add an account</translation>
    </message>
    <message>
      <source>Désignation</source>
      <translation>Designation</translation>
    </message>
    <message>
      <source>Compte de dotation (défaut : configuration)</source>
      <translation>Depreciation charge account (default: configuration)</translation>
    </message>
    <message>
      <source>Valeur résiduelle</source>
      <translation>Residual value</translation>
    </message>
    <message>
      <source>Prix de cession</source>
      <translation>Disposal price</translation>
    </message>
    <message>
      <source>Encaissé en</source>
      <translation>Received in</translation>
    </message>
    <message>
      <source>Comptabiliser la dotation</source>
      <translation>Post the depreciation charge</translation>
    </message>
    <message>
      <source>Céder</source>
      <translation>Dispose</translation>
    </message>
    <message>
      <source>TVA collectée</source>
      <translation>Output VAT</translation>
    </message>
    <message>
      <source>TVA déductible</source>
      <translation>Deductible VAT</translation>
    </message>
    <message>
      <source>Crédit de TVA antérieur</source>
      <translation>Previous VAT credit</translation>
    </message>
    <message>
      <source>Mode de paiement</source>
      <translation>Payment method</translation>
    </message>
    <message>
      <source>Montant (FCFA)</source>
      <translation>Amount (FCFA)</translation>
    </message>
    <message>
      <source>Payée depuis</source>
      <translation>Paid from</translation>
    </message>
    <message>
      <source>Montant, catégorie, utilisateur</source>
      <translation>Amount, category, user</translation>
    </message>
    <message>
      <source>N° de devis ou client</source>
      <translation>Quote no. or customer</translation>
    </message>
    <message>
      <source>Client enregistré</source>
      <translation>Registered customer</translation>
    </message>
    <message>
      <source>Nom du client</source>
      <translation>Customer name</translation>
    </message>
    <message>
      <source>Téléphone</source>
      <translation>Phone</translation>
    </message>
    <message>
      <source>E-mail</source>
      <translation>E-mail</translation>
    </message>
    <message>
      <source>Adresse</source>
      <translation>Address</translation>
    </message>
    <message>
      <source>Devise</source>
      <translation>Currency</translation>
    </message>
    <message>
      <source>Prix TTC</source>
      <translation>Price incl. tax</translation>
    </message>
    <message>
      <source>Nom, e-mail, contact, code</source>
      <translation>Name, e-mail, contact, code</translation>
    </message>
    <message>
      <source>Nom ou code</source>
      <translation>Name or code</translation>
    </message>
    <message>
      <source>Mettre à jour</source>
      <translation>Update</translation>
    </message>
    <message>
      <source>Statut du contrat</source>
      <translation>Contract status</translation>
    </message>
    <message>
      <source>Propriétaire</source>
      <translation>Owner</translation>
    </message>
    <message>
      <source>Immatriculation, marque ou modèle</source>
      <translation>Registration, make or model</translation>
    </message>
    <message>
      <source>Montant compté (FCFA)</source>
      <translation>Counted amount (FCFA)</translation>
    </message>
    <message>
      <source>Fond de caisse (FCFA)</source>
      <translation>Cash float (FCFA)</translation>
    </message>
    <message>
      <source>Dossier</source>
      <translation>Folder</translation>
    </message>
    <message>
      <source>Verrouillage automatique après inactivité (minutes)</source>
      <translation>Automatic lock after inactivity (minutes)</translation>
    </message>
    <message>
      <source>Validité du lien de commande client par QR (minutes)</source>
      <translation>Validity of the customer QR order link (minutes)</translation>
    </message>
    <message>
      <source>Code (lettres, chiffres, - et _)</source>
      <translation>Code (letters, digits, - and _)</translation>
    </message>
    <message>
      <source>Classe du badge (ex. bg-success)</source>
      <translation>Badge class (e.g. bg-success)</translation>
    </message>
    <message>
      <source>Moment de la sortie de stock</source>
      <translation>When stock is taken out</translation>
    </message>
    <message>
      <source>Longueur du code (3 à 8)</source>
      <translation>Code length (3 to 8)</translation>
    </message>
    <message>
      <source>Expiration en minutes (vide = jamais)</source>
      <translation>Expiry in minutes (empty = never)</translation>
    </message>
    <message>
      <source>Nom</source>
      <translation>Name</translation>
    </message>
    <message>
      <source>Icône (classe Font Awesome)</source>
      <translation>Icon (Font Awesome class)</translation>
    </message>
    <message>
      <source>Code FNE</source>
      <translation>FNE code</translation>
    </message>
    <message>
      <source>Code</source>
      <translation>Code</translation>
    </message>
    <message>
      <source>Couleur</source>
      <translation>Colour</translation>
    </message>
    <message>
      <source>Niveau</source>
      <translation>Level</translation>
    </message>
    <message>
      <source>Coefficient</source>
      <translation>Coefficient</translation>
    </message>
    <message>
      <source>Activer (devise du magasin)</source>
      <translation>Enable (store currency)</translation>
    </message>
    <message>
      <source>Secteur d'activité</source>
      <translation>Business sector</translation>
    </message>
    <message>
      <source>Langue par défaut</source>
      <translation>Default language</translation>
    </message>
    <message>
      <source>Pays</source>
      <translation>Country</translation>
    </message>
    <message>
      <source>Modèle d'état financier</source>
      <translation>Financial statement model</translation>
    </message>
    <message>
      <source>Famille</source>
      <translation>Family</translation>
    </message>
    <message>
      <source>Rechercher une catégorie</source>
      <translation>Search a category</translation>
    </message>
    <message>
      <source>Minimum</source>
      <translation>Minimum</translation>
    </message>
    <message>
      <source>Maximum (vide = libre)</source>
      <translation>Maximum (empty = unlimited)</translation>
    </message>
    <message>
      <source>Supplément de prix</source>
      <translation>Price supplement</translation>
    </message>
    <message>
      <source>Produit lié (stock consommé)</source>
      <translation>Linked product (stock used)</translation>
    </message>
    <message>
      <source>Quantité consommée</source>
      <translation>Quantity used</translation>
    </message>
    <message>
      <source>Ajouter un complément</source>
      <translation>Add an add-on</translation>
    </message>
    <message>
      <source>Nom, code-barres, catégorie, fournisseur</source>
      <translation>Name, barcode, category, supplier</translation>
    </message>
    <message>
      <source>Compléments</source>
      <translation>Add-ons</translation>
    </message>
    <message>
      <source>Générer un code-barres</source>
      <translation>Generate a barcode</translation>
    </message>
    <message>
      <source>Univers de vente</source>
      <translation>Sales area</translation>
    </message>
    <message>
      <source>Département</source>
      <translation>Department</translation>
    </message>
    <message>
      <source>Titre</source>
      <translation>Title</translation>
    </message>
    <message>
      <source>Titre, numéro, code…</source>
      <translation>Title, number, code…</translation>
    </message>
    <message>
      <source>Filtrer les résultats…  ex. tarvel   total:&gt;1000   mode:credit   500..2000   -annule</source>
      <translation>Filter the results…  e.g. hawlin   total:&gt;1000   mode:credit   500..2000   -cancelled</translation>
    </message>
    <message>
      <source>Effacer le filtre</source>
      <translation>Clear the filter</translation>
    </message>
    <message>
      <source>Rechercher un rapport…  ex. ca mois, impayés, stock</source>
      <translation>Search a report…  e.g. revenue month, unpaid, stock</translation>
    </message>
    <message>
      <source>Motif</source>
      <translation>Reason</translation>
    </message>
    <message>
      <source>Précisez le motif</source>
      <translation>Specify the reason</translation>
    </message>
    <message>
      <source>N° de ticket ou de vente</source>
      <translation>Ticket or sale no.</translation>
    </message>
    <message>
      <source>Accepter</source>
      <translation>Accept</translation>
    </message>
    <message>
      <source>Ajouter au panier</source>
      <translation>Add to cart</translation>
    </message>
    <message>
      <source>Ticket cuisine</source>
      <translation>Kitchen ticket</translation>
    </message>
    <message>
      <source>Historique</source>
      <translation>History</translation>
    </message>
    <message>
      <source>Client, note, table, produit…</source>
      <translation>Customer, note, table, product…</translation>
    </message>
    <message>
      <source>Code de la précommande</source>
      <translation>Pre-order code</translation>
    </message>
    <message>
      <source>Adresse du serveur</source>
      <translation>Server address</translation>
    </message>
    <message>
      <source>Adresse du serveur Corvelle que les clients atteignent depuis leur téléphone (même réseau Wi-Fi), par exemple http://192.168.1.10:8000.</source>
      <translation>Address of the Corvelle server that customers reach from their phones (same Wi-Fi network), for example http://192.168.1.10:8000.</translation>
    </message>
    <message>
      <source>Numéro, client, téléphone…</source>
      <translation>Number, customer, phone…</translation>
    </message>
    <message>
      <source>Client enregistré (facultatif)</source>
      <translation>Registered customer (optional)</translation>
    </message>
    <message>
      <source>Table (facultative)</source>
      <translation>Table (optional)</translation>
    </message>
    <message>
      <source>Référence (facultatif)</source>
      <translation>Reference (optional)</translation>
    </message>
    <message>
      <source>Fond de caisse</source>
      <translation>Cash float</translation>
    </message>
    <message>
      <source>Montant compté en caisse</source>
      <translation>Amount counted in the till</translation>
    </message>
    <message>
      <source>Remise</source>
      <translation>Discount</translation>
    </message>
    <message>
      <source>Espèces reçues</source>
      <translation>Cash received</translation>
    </message>
    <message>
      <source>Déconnecter</source>
      <translation>Disconnect</translation>
    </message>
    <message>
      <source>Changer le statut</source>
      <translation>Change the status</translation>
    </message>
    <message>
      <source>Renommer la tablette</source>
      <translation>Rename the tablet</translation>
    </message>
    <message>
      <source>Libérer la tablette</source>
      <translation>Release the tablet</translation>
    </message>
    <message>
      <source>Enregistrer un paiement</source>
      <translation>Record a payment</translation>
    </message>
    <message>
      <source>Annuler la demande</source>
      <translation>Cancel the request</translation>
    </message>
    <message>
      <source>Contrat de travail</source>
      <translation>Employment contract</translation>
    </message>
    <message>
      <source>Renouveler</source>
      <translation>Renew</translation>
    </message>
    <message>
      <source>Finaliser</source>
      <translation>Finalize</translation>
    </message>
    <message>
      <source>Voir le bulletin</source>
      <translation>View the payslip</translation>
    </message>
    <message>
      <source>Employé</source>
      <translation>Employee</translation>
    </message>
    <message>
      <source>Marquer remboursée</source>
      <translation>Mark as reimbursed</translation>
    </message>
    <message>
      <source>Remettre à un employé</source>
      <translation>Hand over to an employee</translation>
    </message>
    <message>
      <source>Enregistrer le retour</source>
      <translation>Record the return</translation>
    </message>
    <message>
      <source>Nom, prénom, matricule</source>
      <translation>Last name, first name, employee ID</translation>
    </message>
    <message>
      <source>Compté</source>
      <translation>Counted</translation>
    </message>
    <message>
      <source>S'applique à</source>
      <translation>Applies to</translation>
    </message>
    <message>
      <source>Sous-famille</source>
      <translation>Subfamily</translation>
    </message>
    <message>
      <source>Chercher un produit à ajouter</source>
      <translation>Search a product to add</translation>
    </message>
    <message>
      <source>Produit ou code-barres</source>
      <translation>Product or barcode</translation>
    </message>
    <message>
      <source>Référence (chèque, virement...)</source>
      <translation>Reference (cheque, transfer...)</translation>
    </message>
    <message>
      <source>Reçu</source>
      <translation>Receipt</translation>
    </message>
    <message>
      <source>Annuler ce mouvement</source>
      <translation>Cancel this movement</translation>
    </message>
    <message>
      <source>Groupe</source>
      <translation>Group</translation>
    </message>
    <message>
      <source>Nom, identifiant, e-mail, groupe</source>
      <translation>Name, username, e-mail, group</translation>
    </message>
    <message>
      <source>Réinitialiser le mot de passe</source>
      <translation>Reset the password</translation>
    </message>
    <message>
      <source>N° de ticket, date, identifiant</source>
      <translation>Ticket no., date, username</translation>
    </message>
    <message>
      <source>Détail</source>
      <translation>Detail</translation>
    </message>
    <message>
      <source>Certification FNE</source>
      <translation>FNE certification</translation>
    </message>
    <message>
      <source>Client (facultatif)</source>
      <translation>Customer (optional)</translation>
    </message>
    <message>
      <source>Ou nom d'un nouveau client</source>
      <translation>Or the name of a new customer</translation>
    </message>
    <message>
      <source>N°, client, vendeur…</source>
      <translation>No., customer, seller…</translation>
    </message>
    <message>
      <source>% rem.</source>
      <translation>% disc.</translation>
    </message>
    <message>
      <source>Vendeur</source>
      <translation>Seller</translation>
    </message>
    <message>
      <source>Montant versé (FCFA)</source>
      <translation>Amount paid (FCFA)</translation>
    </message>
    <message>
      <source>Reçu par</source>
      <translation>Received by</translation>
    </message>
    <message>
      <source>Retirer le filtre</source>
      <translation>Remove the filter</translation>
    </message>
    <message>
      <source>Commande liée</source>
      <translation>Linked order</translation>
    </message>
    <message>
      <source>Le numéro de BL est obligatoire.</source>
      <translation>The delivery note number is required.</translation>
    </message>
    <message>
      <source>Le numéro de BL est trop long.</source>
      <translation>The delivery note number is too long.</translation>
    </message>
    <message>
      <source>La date du BL est obligatoire.</source>
      <translation>The delivery note date is required.</translation>
    </message>
    <message>
      <source>Le commentaire est trop long.</source>
      <translation>The comment is too long.</translation>
    </message>
    <message>
      <source>Fournisseur introuvable.</source>
      <translation>Supplier not found.</translation>
    </message>
    <message>
      <source>Commande introuvable.</source>
      <translation>Order not found.</translation>
    </message>
    <message>
      <source>Ce numéro de BL existe déjà pour ce fournisseur.</source>
      <translation>This delivery note number already exists for this supplier.</translation>
    </message>
    <message>
      <source>La quantité livrée doit être au moins 1.</source>
      <translation>The delivered quantity must be at least 1.</translation>
    </message>
    <message>
      <source>La date de péremption est obligatoire.</source>
      <translation>The expiry date is required.</translation>
    </message>
    <message>
      <source>Bon de livraison introuvable.</source>
      <translation>Delivery note not found.</translation>
    </message>
    <message>
      <source>Ce BL est déjà validé.</source>
      <translation>This delivery note is already validated.</translation>
    </message>
    <message>
      <source>Produit non trouvé.</source>
      <translation>Product not found.</translation>
    </message>
    <message>
      <source>Aucune donnée valide à mettre à jour.</source>
      <translation>No valid data to update.</translation>
    </message>
    <message>
      <source>La quantité ne peut pas être négative.</source>
      <translation>The quantity cannot be negative.</translation>
    </message>
    <message>
      <source>Le prix d'achat ne peut pas être négatif.</source>
      <translation>The purchase price cannot be negative.</translation>
    </message>
    <message>
      <source>Date de péremption invalide.</source>
      <translation>Invalid expiry date.</translation>
    </message>
    <message>
      <source>Impossible de supprimer un article d'un BL validé.</source>
      <translation>Cannot delete an item from a validated delivery note.</translation>
    </message>
    <message>
      <source>Impossible de supprimer un BL validé.</source>
      <translation>Cannot delete a validated delivery note.</translation>
    </message>
    <message>
      <source>Impossible de supprimer ce BL : des paiements fournisseurs y sont rattachés.</source>
      <translation>Cannot delete this delivery note: supplier payments are linked to it.</translation>
    </message>
    <message>
      <source>Aucun article dans ce BL.</source>
      <translation>No items in this delivery note.</translation>
    </message>
    <message>
      <source>Ce bon de livraison est déjà annulé</source>
      <translation>This delivery note is already cancelled</translation>
    </message>
    <message>
      <source>Seul un bon de livraison validé peut être annulé : supprimez celui-ci tant qu'il est en cours.</source>
      <translation>Only a validated delivery note can be cancelled: delete this one while it is in progress.</translation>
    </message>
    <message>
      <source>L'employé est requis.</source>
      <translation>The employee is required.</translation>
    </message>
    <message>
      <source>Le type d'affectation est invalide.</source>
      <translation>The assignment type is invalid.</translation>
    </message>
    <message>
      <source>La date d'effet est invalide (AAAA-MM-JJ).</source>
      <translation>The effective date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Le motif est trop long (255 caractères maximum).</source>
      <translation>The reason is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Employé introuvable.</source>
      <translation>Employee not found.</translation>
    </message>
    <message>
      <source>Département introuvable.</source>
      <translation>Department not found.</translation>
    </message>
    <message>
      <source>Service introuvable.</source>
      <translation>Service not found.</translation>
    </message>
    <message>
      <source>Poste introuvable.</source>
      <translation>Position not found.</translation>
    </message>
    <message>
      <source>Cette affectation existe déjà pour cet employé à cette date.</source>
      <translation>This assignment already exists for this employee on this date.</translation>
    </message>
    <message>
      <source>Affectation introuvable.</source>
      <translation>Assignment not found.</translation>
    </message>
    <message>
      <source>Impossible d'annuler un article d'une vente déjà facturée. Contactez la comptabilité pour un avoir.</source>
      <translation>Cannot cancel an item of a sale that has already been invoiced. Contact accounting for a credit note.</translation>
    </message>
    <message>
      <source>Le montant de l'avoir doit être positif.</source>
      <translation>The credit note amount must be positive.</translation>
    </message>
    <message>
      <source>Un avoir ne se génère que sur une vente déjà facturée.</source>
      <translation>A credit note can only be generated for a sale that has already been invoiced.</translation>
    </message>
    <message>
      <source>Le motif d'annulation est introuvable.</source>
      <translation>The cancellation reason was not found.</translation>
    </message>
    <message>
      <source>Merci de préciser le motif ("Autre" sélectionné).</source>
      <translation>Please specify the reason ("Other" selected).</translation>
    </message>
    <message>
      <source>Le détail est trop long (255 caractères maximum).</source>
      <translation>The detail is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Session introuvable.</source>
      <translation>Session not found.</translation>
    </message>
    <message>
      <source>Le motif est obligatoire.</source>
      <translation>The reason is required.</translation>
    </message>
    <message>
      <source>Le motif doit contenir au moins 5 caractères.</source>
      <translation>The reason must contain at least 5 characters.</translation>
    </message>
    <message>
      <source>Le motif est trop long (1000 caractères maximum).</source>
      <translation>The reason is too long (1000 characters maximum).</translation>
    </message>
    <message>
      <source>Cette session n'est pas encore fermée : l'écart n'est pas encore calculé.</source>
      <translation>This session is not closed yet: the difference has not been calculated yet.</translation>
    </message>
    <message>
      <source>Aucun exercice comptable ne couvre la date du jour.</source>
      <translation>No fiscal year covers today's date.</translation>
    </message>
    <message>
      <source>Budget introuvable.</source>
      <translation>Budget not found.</translation>
    </message>
    <message>
      <source>Le libellé est requis</source>
      <translation>The label is required</translation>
    </message>
    <message>
      <source>Le libellé est trop long (255 caractères maximum).</source>
      <translation>The label is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Le type de budget sélectionné est invalide</source>
      <translation>The selected budget type is invalid</translation>
    </message>
    <message>
      <source>L'année doit être comprise entre 2000 et 2100.</source>
      <translation>The year must be between 2000 and 2100.</translation>
    </message>
    <message>
      <source>Le montant prévu ne peut pas être négatif.</source>
      <translation>The planned amount cannot be negative.</translation>
    </message>
    <message>
      <source>La périodicité est invalide.</source>
      <translation>The frequency is invalid.</translation>
    </message>
    <message>
      <source>Le trimestre (1 à 4) est requis pour un budget trimestriel.</source>
      <translation>The quarter (1 to 4) is required for a quarterly budget.</translation>
    </message>
    <message>
      <source>Le semestre (1 ou 2) est requis pour un budget semestriel.</source>
      <translation>The half-year (1 or 2) is required for a half-yearly budget.</translation>
    </message>
    <message>
      <source>Le mois doit être compris entre 1 et 12.</source>
      <translation>The month must be between 1 and 12.</translation>
    </message>
    <message>
      <source>Le commentaire est trop long (255 caractères maximum).</source>
      <translation>The comment is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Ce budget n'est plus modifiable/soumissible dans son statut actuel.</source>
      <translation>This budget can no longer be edited or submitted in its current status.</translation>
    </message>
    <message>
      <source>Le commentaire doit contenir entre 5 et 1000 caractères.</source>
      <translation>The comment must contain between 5 and 1000 characters.</translation>
    </message>
    <message>
      <source>Étape introuvable.</source>
      <translation>Step not found.</translation>
    </message>
    <message>
      <source>Les niveaux d'approbation précédents ne sont pas encore tous validés.</source>
      <translation>The previous approval levels are not all validated yet.</translation>
    </message>
    <message>
      <source>Cette étape d'approbation a déjà été traitée.</source>
      <translation>This approval step has already been processed.</translation>
    </message>
    <message>
      <source>Le montant ne peut pas être négatif.</source>
      <translation>The amount cannot be negative.</translation>
    </message>
    <message>
      <source>Le nom est obligatoire.</source>
      <translation>The name is required.</translation>
    </message>
    <message>
      <source>Le nom est trop long (150 caractères maximum).</source>
      <translation>The name is too long (150 characters maximum).</translation>
    </message>
    <message>
      <source>L'adresse e-mail est trop longue.</source>
      <translation>The e-mail address is too long.</translation>
    </message>
    <message>
      <source>L'adresse e-mail n'est pas valide.</source>
      <translation>The e-mail address is not valid.</translation>
    </message>
    <message>
      <source>Le téléphone est trop long (30 caractères maximum).</source>
      <translation>The phone number is too long (30 characters maximum).</translation>
    </message>
    <message>
      <source>Le numéro de compte est trop long (50 caractères maximum).</source>
      <translation>The account number is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>Le type de client est trop long (50 caractères maximum).</source>
      <translation>The customer type is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>Cet e-mail est déjà utilisé par un autre client.</source>
      <translation>This e-mail is already used by another customer.</translation>
    </message>
    <message>
      <source>Un client porte déjà ce nom.</source>
      <translation>A customer already has this name.</translation>
    </message>
    <message>
      <source>Client introuvable.</source>
      <translation>Customer not found.</translation>
    </message>
    <message>
      <source>Aucun exercice comptable en cours.</source>
      <translation>No fiscal year in progress.</translation>
    </message>
    <message>
      <source>Mois invalide.</source>
      <translation>Invalid month.</translation>
    </message>
    <message>
      <source>L'exercice est déjà clôturé.</source>
      <translation>The fiscal year is already closed.</translation>
    </message>
    <message>
      <source>Ce mois est déjà clôturé.</source>
      <translation>This month is already closed.</translation>
    </message>
    <message>
      <source>Ce mois n'a pas été clôturé.</source>
      <translation>This month has not been closed.</translation>
    </message>
    <message>
      <source>Ce mois n'est pas clôturé.</source>
      <translation>This month is not closed.</translation>
    </message>
    <message>
      <source>L'exercice est déjà clôturé : impossible de débloquer un mois.</source>
      <translation>The fiscal year is already closed: a month cannot be unlocked.</translation>
    </message>
    <message>
      <source>Le mot de passe est obligatoire.</source>
      <translation>The password is required.</translation>
    </message>
    <message>
      <source>Mot de passe incorrect.</source>
      <translation>Incorrect password.</translation>
    </message>
    <message>
      <source>La date de début est invalide (AAAA-MM-JJ).</source>
      <translation>The start date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>La date de fin est invalide (AAAA-MM-JJ).</source>
      <translation>The end date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Commande introuvable</source>
      <translation>Order not found</translation>
    </message>
    <message>
      <source>Cette commande a déjà été traitée.</source>
      <translation>This order has already been processed.</translation>
    </message>
    <message>
      <source>Cette commande doit d'abord être acceptée avant d'être ajoutée au panier.</source>
      <translation>This order must first be accepted before being added to the cart.</translation>
    </message>
    <message>
      <source>Seule une commande encore en attente peut être annulée.</source>
      <translation>Only an order that is still pending can be cancelled.</translation>
    </message>
    <message>
      <source>Ce motif d'annulation n'existe pas.</source>
      <translation>This cancellation reason does not exist.</translation>
    </message>
    <message>
      <source>Impossible de supprimer une commande déjà récupérée (historique de vente).</source>
      <translation>Cannot delete an order that has already been retrieved (sales history).</translation>
    </message>
    <message>
      <source>La date de commande est obligatoire.</source>
      <translation>The order date is required.</translation>
    </message>
    <message>
      <source>La date de commande n'est pas valide.</source>
      <translation>The order date is not valid.</translation>
    </message>
    <message>
      <source>Le fournisseur est obligatoire.</source>
      <translation>The supplier is required.</translation>
    </message>
    <message>
      <source>Le commentaire est trop long (1000 caractères maximum).</source>
      <translation>The comment is too long (1000 characters maximum).</translation>
    </message>
    <message>
      <source>Le fournisseur sélectionné est invalide.</source>
      <translation>The selected supplier is invalid.</translation>
    </message>
    <message>
      <source>Sélectionnez au moins un produit.</source>
      <translation>Select at least one product.</translation>
    </message>
    <message>
      <source>Cette commande est déjà validée : elle ne peut plus être modifiée.</source>
      <translation>This order is already validated: it can no longer be changed.</translation>
    </message>
    <message>
      <source>La quantité doit être un entier supérieur ou égal à 1.</source>
      <translation>The quantity must be a whole number greater than or equal to 1.</translation>
    </message>
    <message>
      <source>Le produit sélectionné est invalide.</source>
      <translation>The selected product is invalid.</translation>
    </message>
    <message>
      <source>Article introuvable.</source>
      <translation>Item not found.</translation>
    </message>
    <message>
      <source>Impossible de valider une commande sans article.</source>
      <translation>Cannot validate an order without items.</translation>
    </message>
    <message>
      <source>Le libellé du groupe est obligatoire.</source>
      <translation>The group label is required.</translation>
    </message>
    <message>
      <source>Les minimum et maximum de sélection ne peuvent pas être négatifs.</source>
      <translation>The selection minimum and maximum cannot be negative.</translation>
    </message>
    <message>
      <source>Produit introuvable.</source>
      <translation>Product not found.</translation>
    </message>
    <message>
      <source>Le libellé du complément est obligatoire.</source>
      <translation>The add-on label is required.</translation>
    </message>
    <message>
      <source>Le supplément de prix ne peut pas être négatif.</source>
      <translation>The price supplement cannot be negative.</translation>
    </message>
    <message>
      <source>La quantité consommée doit être d'au moins 0,001.</source>
      <translation>The quantity used must be at least 0.001.</translation>
    </message>
    <message>
      <source>Le produit lié est introuvable.</source>
      <translation>The linked product was not found.</translation>
    </message>
    <message>
      <source>Un complément ne peut pas être lié au produit auquel il appartient (auto-référence interdite).</source>
      <translation>An add-on cannot be linked to the product it belongs to (self-reference not allowed).</translation>
    </message>
    <message>
      <source>Groupe introuvable.</source>
      <translation>Group not found.</translation>
    </message>
    <message>
      <source>Type de produit composé inconnu.</source>
      <translation>Unknown composite product type.</translation>
    </message>
    <message>
      <source>Produit introuvable</source>
      <translation>Product not found</translation>
    </message>
    <message>
      <source>La quantité doit être d'au moins 0,001.</source>
      <translation>The quantity must be at least 0.001.</translation>
    </message>
    <message>
      <source>Un menu ne peut pas contenir un autre menu, ni se contenir lui-même.</source>
      <translation>A menu cannot contain another menu, nor contain itself.</translation>
    </message>
    <message>
      <source>Aucune composition trouvée pour ce produit et ce composant</source>
      <translation>No composition found for this product and this component</translation>
    </message>
    <message>
      <source>Le prix de vente ne peut pas être négatif.</source>
      <translation>The selling price cannot be negative.</translation>
    </message>
    <message>
      <source>Impossible de calculer le coût : aucun composant.</source>
      <translation>Cannot calculate the cost: no components.</translation>
    </message>
    <message>
      <source>Le fichier est vide.</source>
      <translation>The file is empty.</translation>
    </message>
    <message>
      <source>Le numéro de compte est obligatoire.</source>
      <translation>The account number is required.</translation>
    </message>
    <message>
      <source>Le numéro de compte ne peut pas dépasser 20 caractères.</source>
      <translation>The account number cannot exceed 20 characters.</translation>
    </message>
    <message>
      <source>Le libellé est obligatoire.</source>
      <translation>The label is required.</translation>
    </message>
    <message>
      <source>Le libellé ne peut pas dépasser 255 caractères.</source>
      <translation>The label cannot exceed 255 characters.</translation>
    </message>
    <message>
      <source>La classe ne peut pas dépasser 2 caractères.</source>
      <translation>The class cannot exceed 2 characters.</translation>
    </message>
    <message>
      <source>La nature du compte est obligatoire.</source>
      <translation>The account type is required.</translation>
    </message>
    <message>
      <source>La catégorie du compte est obligatoire.</source>
      <translation>The account category is required.</translation>
    </message>
    <message>
      <source>Ce numéro de compte existe déjà.</source>
      <translation>This account number already exists.</translation>
    </message>
    <message>
      <source>Un compte ne peut pas être son propre parent.</source>
      <translation>An account cannot be its own parent.</translation>
    </message>
    <message>
      <source>Le compte parent est introuvable.</source>
      <translation>The parent account was not found.</translation>
    </message>
    <message>
      <source>Compte introuvable.</source>
      <translation>Account not found.</translation>
    </message>
    <message>
      <source>Ce compte est utilisé dans des écritures : désactivez-le au lieu de le supprimer.</source>
      <translation>This account is used in entries: deactivate it instead of deleting it.</translation>
    </message>
    <message>
      <source>Ce compte a des sous-comptes : supprimez-les ou rattachez-les ailleurs d'abord.</source>
      <translation>This account has sub-accounts: delete them or attach them elsewhere first.</translation>
    </message>
    <message>
      <source>Les comptes à débiter et à créditer sont obligatoires.</source>
      <translation>The accounts to debit and to credit are required.</translation>
    </message>
    <message>
      <source>Le compte à débiter doit être différent du compte à créditer.</source>
      <translation>The account to debit must be different from the account to credit.</translation>
    </message>
    <message>
      <source>Une opération diverse comporte au moins deux lignes.</source>
      <translation>A miscellaneous operation has at least two lines.</translation>
    </message>
    <message>
      <source>Le montant doit être supérieur ou égal à 0,01.</source>
      <translation>The amount must be greater than or equal to 0.01.</translation>
    </message>
    <message>
      <source>Le journal est obligatoire.</source>
      <translation>The journal is required.</translation>
    </message>
    <message>
      <source>La date de l'écriture est invalide (AAAA-MM-JJ).</source>
      <translation>The entry date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Chaque ligne doit avoir un compte.</source>
      <translation>Each line must have an account.</translation>
    </message>
    <message>
      <source>Le sens d'une ligne est invalide.</source>
      <translation>The side of a line is invalid.</translation>
    </message>
    <message>
      <source>L'exercice comptable de la période est clôturé.</source>
      <translation>The fiscal year of the period is closed.</translation>
    </message>
    <message>
      <source>Impossible de créer une écriture : l'exercice comptable est clôturé.</source>
      <translation>Cannot create an entry: the fiscal year is closed.</translation>
    </message>
    <message>
      <source>Impossible de créer une écriture : le mois comptable est clôturé.</source>
      <translation>Cannot create an entry: the accounting month is closed.</translation>
    </message>
    <message>
      <source>Le code est requis.</source>
      <translation>The code is required.</translation>
    </message>
    <message>
      <source>Le code est trop long (50 caractères maximum).</source>
      <translation>The code is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>Le libellé est requis.</source>
      <translation>The label is required.</translation>
    </message>
    <message>
      <source>Le nombre de jours par an ne peut pas être négatif.</source>
      <translation>The number of days per year cannot be negative.</translation>
    </message>
    <message>
      <source>Ce code de type de congé existe déjà.</source>
      <translation>This leave type code already exists.</translation>
    </message>
    <message>
      <source>Le type de congé est requis.</source>
      <translation>The leave type is required.</translation>
    </message>
    <message>
      <source>La date de fin doit être postérieure ou égale à la date de début.</source>
      <translation>The end date must be on or after the start date.</translation>
    </message>
    <message>
      <source>Le nombre de jours doit être supérieur ou égal à 0,5.</source>
      <translation>The number of days must be greater than or equal to 0.5.</translation>
    </message>
    <message>
      <source>Type de congé introuvable.</source>
      <translation>Leave type not found.</translation>
    </message>
    <message>
      <source>Veuillez préciser le motif pour un congé de type "Autre".</source>
      <translation>Please specify the reason for a leave of type "Other".</translation>
    </message>
    <message>
      <source>Demande introuvable.</source>
      <translation>Request not found.</translation>
    </message>
    <message>
      <source>Seule une demande en attente peut être annulée.</source>
      <translation>Only a pending request can be cancelled.</translation>
    </message>
    <message>
      <source>Cette étape ne concerne pas une demande de congé.</source>
      <translation>This step does not concern a leave request.</translation>
    </message>
    <message>
      <source>Ce code de type de contrat existe déjà.</source>
      <translation>This contract type code already exists.</translation>
    </message>
    <message>
      <source>Le type de contrat est requis.</source>
      <translation>The contract type is required.</translation>
    </message>
    <message>
      <source>La date de fin doit être postérieure à la date de début.</source>
      <translation>The end date must be after the start date.</translation>
    </message>
    <message>
      <source>Les montants ne peuvent pas être négatifs.</source>
      <translation>The amounts cannot be negative.</translation>
    </message>
    <message>
      <source>Le type de saisie du salaire est invalide.</source>
      <translation>The salary entry type is invalid.</translation>
    </message>
    <message>
      <source>Un des champs saisis est trop long (255 caractères maximum).</source>
      <translation>One of the fields entered is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Les durées ne peuvent pas être négatives.</source>
      <translation>The durations cannot be negative.</translation>
    </message>
    <message>
      <source>Le statut est invalide.</source>
      <translation>The status is invalid.</translation>
    </message>
    <message>
      <source>Contrat introuvable.</source>
      <translation>Contract not found.</translation>
    </message>
    <message>
      <source>La nouvelle date de fin est invalide (AAAA-MM-JJ).</source>
      <translation>The new end date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Le salaire ne peut pas être négatif.</source>
      <translation>The salary cannot be negative.</translation>
    </message>
    <message>
      <source>La période doit être au format AAAA-MM.</source>
      <translation>The period must be in the format YYYY-MM.</translation>
    </message>
    <message>
      <source>Le type de déclaration est invalide.</source>
      <translation>The declaration type is invalid.</translation>
    </message>
    <message>
      <source>Cette déclaration a déjà été effectuée pour ce mois.</source>
      <translation>This declaration has already been made for this month.</translation>
    </message>
    <message>
      <source>Aucun bulletin validé ou payé pour cette période : déclaration impossible.</source>
      <translation>No validated or paid payslip for this period: declaration not possible.</translation>
    </message>
    <message>
      <source>La référence est trop longue (255 caractères maximum).</source>
      <translation>The reference is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Déclaration introuvable.</source>
      <translation>Declaration not found.</translation>
    </message>
    <message>
      <source>Cette déclaration est déjà payée.</source>
      <translation>This declaration is already paid.</translation>
    </message>
    <message>
      <source>Le libellé est trop long (150 caractères maximum).</source>
      <translation>The label is too long (150 characters maximum).</translation>
    </message>
    <message>
      <source>Catégorie introuvable.</source>
      <translation>Category not found.</translation>
    </message>
    <message>
      <source>La catégorie de dépense est requise.</source>
      <translation>The expense category is required.</translation>
    </message>
    <message>
      <source>Le montant est requis.</source>
      <translation>The amount is required.</translation>
    </message>
    <message>
      <source>Le montant doit être un nombre.</source>
      <translation>The amount must be a number.</translation>
    </message>
    <message>
      <source>Le montant doit être supérieur à 0.</source>
      <translation>The amount must be greater than 0.</translation>
    </message>
    <message>
      <source>La date de dépense est requise.</source>
      <translation>The expense date is required.</translation>
    </message>
    <message>
      <source>La date de dépense n'est pas valide.</source>
      <translation>The expense date is not valid.</translation>
    </message>
    <message>
      <source>Le mode de paiement est invalide.</source>
      <translation>The payment method is invalid.</translation>
    </message>
    <message>
      <source>Choisissez soit un coffre-fort, soit un guichet, jamais les deux.</source>
      <translation>Choose either a safe or a counter, never both.</translation>
    </message>
    <message>
      <source>Sélectionnez le coffre-fort ou le guichet depuis lequel cette dépense en espèces est payée.</source>
      <translation>Select the safe or the counter from which this cash expense is paid.</translation>
    </message>
    <message>
      <source>La catégorie de dépense sélectionnée est invalide.</source>
      <translation>The selected expense category is invalid.</translation>
    </message>
    <message>
      <source>Le guichet sélectionné est invalide.</source>
      <translation>The selected counter is invalid.</translation>
    </message>
    <message>
      <source>Le coffre-fort sélectionné est invalide.</source>
      <translation>The selected safe is invalid.</translation>
    </message>
    <message>
      <source>Dépense introuvable.</source>
      <translation>Expense not found.</translation>
    </message>
    <message>
      <source>Sélectionnez au moins une dépense.</source>
      <translation>Select at least one expense.</translation>
    </message>
    <message>
      <source>Les notes par défaut doivent être comprises entre 0 et 5.</source>
      <translation>The default ratings must be between 0 and 5.</translation>
    </message>
    <message>
      <source>La période est trop longue (50 caractères maximum).</source>
      <translation>The period is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>La date d'évaluation est invalide (AAAA-MM-JJ).</source>
      <translation>The evaluation date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Évaluation introuvable.</source>
      <translation>Evaluation not found.</translation>
    </message>
    <message>
      <source>Ce code de type de sanction existe déjà.</source>
      <translation>This disciplinary action type code already exists.</translation>
    </message>
    <message>
      <source>Le type de sanction est requis.</source>
      <translation>The disciplinary action type is required.</translation>
    </message>
    <message>
      <source>Type de sanction introuvable.</source>
      <translation>Disciplinary action type not found.</translation>
    </message>
    <message>
      <source>La date de la sanction est invalide (AAAA-MM-JJ).</source>
      <translation>The date of the disciplinary action is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>La durée ne peut pas être négative.</source>
      <translation>The duration cannot be negative.</translation>
    </message>
    <message>
      <source>Sanction introuvable.</source>
      <translation>Disciplinary action not found.</translation>
    </message>
    <message>
      <source>Le titre est requis.</source>
      <translation>The title is required.</translation>
    </message>
    <message>
      <source>Date invalide (AAAA-MM-JJ).</source>
      <translation>Invalid date (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Le budget ne peut pas être négatif.</source>
      <translation>The budget cannot be negative.</translation>
    </message>
    <message>
      <source>Formation introuvable.</source>
      <translation>Training not found.</translation>
    </message>
    <message>
      <source>Participant introuvable.</source>
      <translation>Participant not found.</translation>
    </message>
    <message>
      <source>La date du devis est invalide (AAAA-MM-JJ).</source>
      <translation>The quote date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Le nom ou l'adresse du client est trop long (255 caractères maximum).</source>
      <translation>The customer's name or address is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Le téléphone est trop long (50 caractères maximum).</source>
      <translation>The phone number is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>L'adresse e-mail est invalide.</source>
      <translation>The e-mail address is invalid.</translation>
    </message>
    <message>
      <source>Ce client est introuvable.</source>
      <translation>This customer was not found.</translation>
    </message>
    <message>
      <source>Cette devise est introuvable.</source>
      <translation>This currency was not found.</translation>
    </message>
    <message>
      <source>Devis introuvable</source>
      <translation>Quote not found</translation>
    </message>
    <message>
      <source>La quantité doit être d'au moins 0,01.</source>
      <translation>The quantity must be at least 0.01.</translation>
    </message>
    <message>
      <source>Le prix ne peut pas être négatif.</source>
      <translation>The price cannot be negative.</translation>
    </message>
    <message>
      <source>Article introuvable</source>
      <translation>Item not found</translation>
    </message>
    <message>
      <source>Ce code existe déjà.</source>
      <translation>This code already exists.</translation>
    </message>
    <message>
      <source>Le type est requis.</source>
      <translation>The type is required.</translation>
    </message>
    <message>
      <source>Type introuvable.</source>
      <translation>Type not found.</translation>
    </message>
    <message>
      <source>Le montant doit être supérieur ou égal à 0.</source>
      <translation>The amount must be greater than or equal to 0.</translation>
    </message>
    <message>
      <source>La période est trop longue (20 caractères maximum).</source>
      <translation>The period is too long (20 characters maximum).</translation>
    </message>
    <message>
      <source>La référence est trop longue (100 caractères maximum).</source>
      <translation>The reference is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>La date est invalide (AAAA-MM-JJ).</source>
      <translation>The date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Le nombre d'heures doit être supérieur ou égal à 0,5.</source>
      <translation>The number of hours must be greater than or equal to 0.5.</translation>
    </message>
    <message>
      <source>Le type d'heures supplémentaires est invalide.</source>
      <translation>The overtime type is invalid.</translation>
    </message>
    <message>
      <source>Ligne introuvable.</source>
      <translation>Line not found.</translation>
    </message>
    <message>
      <source>Le code est obligatoire.</source>
      <translation>The code is required.</translation>
    </message>
    <message>
      <source>Le code ne peut pas dépasser 100 caractères.</source>
      <translation>The code cannot exceed 100 characters.</translation>
    </message>
    <message>
      <source>Le code ne peut contenir que des lettres, chiffres, tirets et soulignés.</source>
      <translation>The code can only contain letters, digits, hyphens and underscores.</translation>
    </message>
    <message>
      <source>Le libellé de colonne ne peut pas dépasser 30 caractères.</source>
      <translation>The column label cannot exceed 30 characters.</translation>
    </message>
    <message>
      <source>Ce code de modèle existe déjà.</source>
      <translation>This model code already exists.</translation>
    </message>
    <message>
      <source>Modèle introuvable.</source>
      <translation>Model not found.</translation>
    </message>
    <message>
      <source>Ce modèle est utilisé par une société : changez le modèle de la société avant de le supprimer.</source>
      <translation>This model is used by a company: change the company's model before deleting it.</translation>
    </message>
    <message>
      <source>La section est obligatoire.</source>
      <translation>The section is required.</translation>
    </message>
    <message>
      <source>La section ne peut pas dépasser 100 caractères.</source>
      <translation>The section cannot exceed 100 characters.</translation>
    </message>
    <message>
      <source>Le code de référence ne peut pas dépasser 20 caractères.</source>
      <translation>The reference code cannot exceed 20 characters.</translation>
    </message>
    <message>
      <source>L'ordre doit être un entier positif ou nul.</source>
      <translation>The order must be a positive whole number or zero.</translation>
    </message>
    <message>
      <source>Le signe est invalide.</source>
      <translation>The sign is invalid.</translation>
    </message>
    <message>
      <source>Une rubrique ne peut pas être son propre parent.</source>
      <translation>A line item cannot be its own parent.</translation>
    </message>
    <message>
      <source>Le parent doit appartenir au même modèle.</source>
      <translation>The parent must belong to the same model.</translation>
    </message>
    <message>
      <source>Rubrique introuvable.</source>
      <translation>Line item not found.</translation>
    </message>
    <message>
      <source>Cette rubrique a des sous-rubriques : supprimez-les ou rattachez-les ailleurs d'abord.</source>
      <translation>This line item has sub-items: delete them or attach them elsewhere first.</translation>
    </message>
    <message>
      <source>Le préfixe de compte est obligatoire.</source>
      <translation>The account prefix is required.</translation>
    </message>
    <message>
      <source>Le préfixe ne peut pas dépasser 50 caractères.</source>
      <translation>The prefix cannot exceed 50 characters.</translation>
    </message>
    <message>
      <source>Ce préfixe est déjà rattaché à cette rubrique.</source>
      <translation>This prefix is already attached to this line item.</translation>
    </message>
    <message>
      <source>Compte de rubrique introuvable.</source>
      <translation>Line item account not found.</translation>
    </message>
    <message>
      <source>Ce modèle n'est relié à aucun type de liasse DGI (code_dgi) : export XML impossible.</source>
      <translation>This model is not linked to any tax authority return type (code_dgi): XML export not possible.</translation>
    </message>
    <message>
      <source>Aucun modèle d'état financier n'est configuré (la table des modèles est vide ou le modèle « syscohada_normal » est absent).</source>
      <translation>No financial statement model is configured (the models table is empty or the model "syscohada_normal" is missing).</translation>
    </message>
    <message>
      <source>L'année doit être un nombre entier.</source>
      <translation>The year must be a whole number.</translation>
    </message>
    <message>
      <source>Dates invalides (AAAA-MM-JJ).</source>
      <translation>Invalid dates (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Exercice introuvable.</source>
      <translation>Fiscal year not found.</translation>
    </message>
    <message>
      <source>Impossible de modifier un exercice clôturé.</source>
      <translation>Cannot change a closed fiscal year.</translation>
    </message>
    <message>
      <source>Des écritures de cet exercice sont datées hors de la nouvelle période.</source>
      <translation>Some entries of this fiscal year are dated outside the new period.</translation>
    </message>
    <message>
      <source>Impossible de supprimer l'exercice courant.</source>
      <translation>Cannot delete the current fiscal year.</translation>
    </message>
    <message>
      <source>Impossible de supprimer le dernier exercice.</source>
      <translation>Cannot delete the last fiscal year.</translation>
    </message>
    <message>
      <source>Impossible de définir un exercice clôturé comme courant.</source>
      <translation>Cannot set a closed fiscal year as current.</translation>
    </message>
    <message>
      <source>Cet exercice est déjà ouvert.</source>
      <translation>This fiscal year is already open.</translation>
    </message>
    <message>
      <source>Vente introuvable.</source>
      <translation>Sale not found.</translation>
    </message>
    <message>
      <source>Certification introuvable.</source>
      <translation>Certification not found.</translation>
    </message>
    <message>
      <source>Le délai d'inactivité doit être un entier entre 1 et 1440 minutes.</source>
      <translation>The inactivity delay must be a whole number between 1 and 1440 minutes.</translation>
    </message>
    <message>
      <source>La durée de validité du lien de commande client doit être comprise entre 1 et 1440 minutes.</source>
      <translation>The validity of the customer order link must be between 1 and 1440 minutes.</translation>
    </message>
    <message>
      <source>Aucune société n'est enregistrée dans cette base.</source>
      <translation>No company is registered in this database.</translation>
    </message>
    <message>
      <source>Le libellé est trop long (100 caractères maximum).</source>
      <translation>The label is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>La classe du badge est trop longue (40 caractères maximum).</source>
      <translation>The badge class is too long (40 characters maximum).</translation>
    </message>
    <message>
      <source>L'ordre ne peut pas être négatif.</source>
      <translation>The order cannot be negative.</translation>
    </message>
    <message>
      <source>Le code est trop long (30 caractères maximum).</source>
      <translation>The code is too long (30 characters maximum).</translation>
    </message>
    <message>
      <source>Le code ne peut contenir que des lettres, chiffres, tirets et underscores.</source>
      <translation>The code can only contain letters, digits, hyphens and underscores.</translation>
    </message>
    <message>
      <source>Type de caisse introuvable.</source>
      <translation>Till type not found.</translation>
    </message>
    <message>
      <source>Le nom est trop long.</source>
      <translation>The name is too long.</translation>
    </message>
    <message>
      <source>La commune est trop longue.</source>
      <translation>The municipality is too long.</translation>
    </message>
    <message>
      <source>Le contact est trop long (30 caractères maximum).</source>
      <translation>The contact is too long (30 characters maximum).</translation>
    </message>
    <message>
      <source>Ce nom est réservé au système.</source>
      <translation>This name is reserved for the system.</translation>
    </message>
    <message>
      <source>Un groupe porte déjà ce nom.</source>
      <translation>A group already has this name.</translation>
    </message>
    <message>
      <source>Certaines permissions ne sont pas autorisées.</source>
      <translation>Some permissions are not allowed.</translation>
    </message>
    <message>
      <source>Seul un administrateur système peut modifier ce groupe.</source>
      <translation>Only a system administrator can change this group.</translation>
    </message>
    <message>
      <source>Impossible de retirer toutes les permissions de votre propre groupe.</source>
      <translation>You cannot remove all permissions from your own group.</translation>
    </message>
    <message>
      <source>Impossible d'ajouter une permission que vous ne possédez pas.</source>
      <translation>You cannot add a permission that you do not hold.</translation>
    </message>
    <message>
      <source>Le groupe système ne peut pas être supprimé.</source>
      <translation>The system group cannot be deleted.</translation>
    </message>
    <message>
      <source>Ce groupe contient des utilisateurs : supprimez-les ou changez leur groupe d'abord.</source>
      <translation>This group contains users: delete them or change their group first.</translation>
    </message>
    <message>
      <source>Immobilisation introuvable.</source>
      <translation>Fixed asset not found.</translation>
    </message>
    <message>
      <source>La référence est obligatoire.</source>
      <translation>The reference is required.</translation>
    </message>
    <message>
      <source>La référence ne peut pas dépasser 100 caractères.</source>
      <translation>The reference cannot exceed 100 characters.</translation>
    </message>
    <message>
      <source>La désignation est obligatoire.</source>
      <translation>The designation is required.</translation>
    </message>
    <message>
      <source>La désignation ne peut pas dépasser 255 caractères.</source>
      <translation>The designation cannot exceed 255 characters.</translation>
    </message>
    <message>
      <source>Le compte d'immobilisation est obligatoire.</source>
      <translation>The fixed asset account is required.</translation>
    </message>
    <message>
      <source>La date d'acquisition est invalide (AAAA-MM-JJ).</source>
      <translation>The acquisition date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>La valeur d'origine doit être supérieure ou égale à 0,01.</source>
      <translation>The original value must be greater than or equal to 0.01.</translation>
    </message>
    <message>
      <source>La valeur résiduelle doit être un nombre positif ou nul.</source>
      <translation>The residual value must be a positive number or zero.</translation>
    </message>
    <message>
      <source>La valeur résiduelle ne peut pas dépasser la valeur d'origine.</source>
      <translation>The residual value cannot exceed the original value.</translation>
    </message>
    <message>
      <source>La durée d'amortissement doit être un nombre entier d'années entre 1 et 100.</source>
      <translation>The depreciation period must be a whole number of years between 1 and 100.</translation>
    </message>
    <message>
      <source>Cette référence existe déjà.</source>
      <translation>This reference already exists.</translation>
    </message>
    <message>
      <source>Un des comptes choisis est introuvable.</source>
      <translation>One of the chosen accounts was not found.</translation>
    </message>
    <message>
      <source>Cette immobilisation a déjà été cédée.</source>
      <translation>This fixed asset has already been disposed of.</translation>
    </message>
    <message>
      <source>Des écritures d'amortissement existent : la date, les valeurs et la durée ne sont plus modifiables.</source>
      <translation>Depreciation entries exist: the date, values and duration can no longer be changed.</translation>
    </message>
    <message>
      <source>Une immobilisation cédée ne peut pas être supprimée.</source>
      <translation>A disposed fixed asset cannot be deleted.</translation>
    </message>
    <message>
      <source>Des écritures d'amortissement existent pour ce bien : il ne peut plus être supprimé.</source>
      <translation>Depreciation entries exist for this asset: it can no longer be deleted.</translation>
    </message>
    <message>
      <source>Cette immobilisation n'a pas de compte d'immobilisation associé.</source>
      <translation>This fixed asset has no associated fixed asset account.</translation>
    </message>
    <message>
      <source>Aucun compte d'amortissement configuré pour cette immobilisation ni en configuration comptable générale.</source>
      <translation>No depreciation account configured for this fixed asset nor in the general accounting configuration.</translation>
    </message>
    <message>
      <source>La date de cession est invalide (AAAA-MM-JJ).</source>
      <translation>The disposal date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Le prix de cession doit être un nombre positif ou nul.</source>
      <translation>The disposal price must be a positive number or zero.</translation>
    </message>
    <message>
      <source>Le mode de paiement doit être espèces ou banque.</source>
      <translation>The payment method must be cash or bank.</translation>
    </message>
    <message>
      <source>Bien introuvable.</source>
      <translation>Property not found.</translation>
    </message>
    <message>
      <source>Le code est trop long (100 caractères maximum).</source>
      <translation>The code is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>Le nom est requis.</source>
      <translation>The name is required.</translation>
    </message>
    <message>
      <source>Le nom est trop long (255 caractères maximum).</source>
      <translation>The name is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Le type de bien est requis.</source>
      <translation>The property type is required.</translation>
    </message>
    <message>
      <source>L'étage est trop long (20 caractères maximum).</source>
      <translation>The floor is too long (20 characters maximum).</translation>
    </message>
    <message>
      <source>Le nombre de pièces et la surface ne peuvent pas être négatifs.</source>
      <translation>The number of rooms and the area cannot be negative.</translation>
    </message>
    <message>
      <source>Ce code de bien existe déjà.</source>
      <translation>This property code already exists.</translation>
    </message>
    <message>
      <source>Ce bien a des réservations, locations ou ventes et ne peut pas être supprimé.</source>
      <translation>This property has reservations, rentals or sales and cannot be deleted.</translation>
    </message>
    <message>
      <source>Le code est trop long (20 caractères maximum).</source>
      <translation>The code is too long (20 characters maximum).</translation>
    </message>
    <message>
      <source>Le libellé est trop long (120 caractères maximum).</source>
      <translation>The label is too long (120 characters maximum).</translation>
    </message>
    <message>
      <source>Le code du pays doit contenir 2 caractères.</source>
      <translation>The country code must contain 2 characters.</translation>
    </message>
    <message>
      <source>Le nom est trop long (120 caractères maximum).</source>
      <translation>The name is too long (120 characters maximum).</translation>
    </message>
    <message>
      <source>Ce code de pays existe déjà.</source>
      <translation>This country code already exists.</translation>
    </message>
    <message>
      <source>Le bien est requis.</source>
      <translation>The property is required.</translation>
    </message>
    <message>
      <source>Le numéro de chambre est requis.</source>
      <translation>The room number is required.</translation>
    </message>
    <message>
      <source>Un des champs saisis est trop long.</source>
      <translation>One of the fields entered is too long.</translation>
    </message>
    <message>
      <source>La capacité doit être au moins 1.</source>
      <translation>The capacity must be at least 1.</translation>
    </message>
    <message>
      <source>Le prix par défaut ne peut pas être négatif.</source>
      <translation>The default price cannot be negative.</translation>
    </message>
    <message>
      <source>Le statut de la chambre est invalide.</source>
      <translation>The room status is invalid.</translation>
    </message>
    <message>
      <source>Chambre introuvable.</source>
      <translation>Room not found.</translation>
    </message>
    <message>
      <source>Cette chambre n'est pas en cours de nettoyage.</source>
      <translation>This room is not being cleaned.</translation>
    </message>
    <message>
      <source>Cette chambre a des réservations et ne peut pas être supprimée.</source>
      <translation>This room has reservations and cannot be deleted.</translation>
    </message>
    <message>
      <source>Cette chambre a des maintenances et ne peut pas être supprimée.</source>
      <translation>This room has maintenance records and cannot be deleted.</translation>
    </message>
    <message>
      <source>Le type de tarif est invalide.</source>
      <translation>The rate type is invalid.</translation>
    </message>
    <message>
      <source>Les unités incluses doivent être comprises entre 1 et 365.</source>
      <translation>The included units must be between 1 and 365.</translation>
    </message>
    <message>
      <source>La priorité ne peut pas être négative.</source>
      <translation>The priority cannot be negative.</translation>
    </message>
    <message>
      <source>Tarif introuvable.</source>
      <translation>Rate not found.</translation>
    </message>
    <message>
      <source>Cible de document inconnue.</source>
      <translation>Unknown document target.</translation>
    </message>
    <message>
      <source>Élément introuvable.</source>
      <translation>Item not found.</translation>
    </message>
    <message>
      <source>Action non autorisée.</source>
      <translation>Action not allowed.</translation>
    </message>
    <message>
      <source>Type de document invalide.</source>
      <translation>Invalid document type.</translation>
    </message>
    <message>
      <source>Le libellé est trop long.</source>
      <translation>The label is too long.</translation>
    </message>
    <message>
      <source>Fichier introuvable.</source>
      <translation>File not found.</translation>
    </message>
    <message>
      <source>Le fichier ne doit pas dépasser 10 Mo.</source>
      <translation>The file must not exceed 10 MB.</translation>
    </message>
    <message>
      <source>Ce type de fichier est interdit.</source>
      <translation>This file type is not allowed.</translation>
    </message>
    <message>
      <source>Document introuvable.</source>
      <translation>Document not found.</translation>
    </message>
    <message>
      <source>Signature invalide (format attendu : image PNG en base64).</source>
      <translation>Invalid signature (expected format: PNG image in base64).</translation>
    </message>
    <message>
      <source>Signature illisible.</source>
      <translation>Unreadable signature.</translation>
    </message>
    <message>
      <source>Aucun contrat généré pour cette location.</source>
      <translation>No contract generated for this rental.</translation>
    </message>
    <message>
      <source>Un des champs saisis est trop long (100 caractères maximum).</source>
      <translation>One of the fields entered is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>Le type de pièce est invalide.</source>
      <translation>The document type is invalid.</translation>
    </message>
    <message>
      <source>Chauffeur introuvable.</source>
      <translation>Driver not found.</translation>
    </message>
    <message>
      <source>Ce chauffeur a un historique ou est attitré à un véhicule, il ne peut pas être supprimé. Passez-le en "inactif" à la place.</source>
      <translation>This driver has a history or is assigned to a vehicle and cannot be deleted. Set them to "inactive" instead.</translation>
    </message>
    <message>
      <source>La catégorie est invalide.</source>
      <translation>The category is invalid.</translation>
    </message>
    <message>
      <source>La date de la dépense est invalide (AAAA-MM-JJ).</source>
      <translation>The expense date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Choisissez un guichet ou un coffre-fort, pas les deux.</source>
      <translation>Choose a counter or a safe, not both.</translation>
    </message>
    <message>
      <source>Le titre est trop long (255 caractères maximum).</source>
      <translation>The title is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>La priorité est invalide.</source>
      <translation>The priority is invalid.</translation>
    </message>
    <message>
      <source>Le coût ne peut pas être négatif.</source>
      <translation>The cost cannot be negative.</translation>
    </message>
    <message>
      <source>Maintenance introuvable.</source>
      <translation>Maintenance not found.</translation>
    </message>
    <message>
      <source>Technicien introuvable.</source>
      <translation>Technician not found.</translation>
    </message>
    <message>
      <source>Cette marque existe déjà.</source>
      <translation>This make already exists.</translation>
    </message>
    <message>
      <source>Marque introuvable.</source>
      <translation>Make not found.</translation>
    </message>
    <message>
      <source>Cette marque est utilisée par au moins un véhicule et ne peut pas être supprimée. Désactivez-la à la place.</source>
      <translation>This make is used by at least one vehicle and cannot be deleted. Deactivate it instead.</translation>
    </message>
    <message>
      <source>Le client est requis.</source>
      <translation>The customer is required.</translation>
    </message>
    <message>
      <source>L'objectif est invalide.</source>
      <translation>The purpose is invalid.</translation>
    </message>
    <message>
      <source>La date de la visite est invalide (AAAA-MM-JJ HH:MM).</source>
      <translation>The visit date is invalid (YYYY-MM-DD HH:MM).</translation>
    </message>
    <message>
      <source>Les commentaires sont trop longs (500 caractères maximum).</source>
      <translation>The comments are too long (500 characters maximum).</translation>
    </message>
    <message>
      <source>Statut invalide.</source>
      <translation>Invalid status.</translation>
    </message>
    <message>
      <source>Le résultat est trop long (500 caractères maximum).</source>
      <translation>The result is too long (500 characters maximum).</translation>
    </message>
    <message>
      <source>Visite introuvable.</source>
      <translation>Visit not found.</translation>
    </message>
    <message>
      <source>Cette visite est déjà clôturée.</source>
      <translation>This visit is already closed.</translation>
    </message>
    <message>
      <source>Le type de document est invalide.</source>
      <translation>The document type is invalid.</translation>
    </message>
    <message>
      <source>Réservation introuvable.</source>
      <translation>Reservation not found.</translation>
    </message>
    <message>
      <source>Mode de paiement invalide.</source>
      <translation>Invalid payment method.</translation>
    </message>
    <message>
      <source>Type de paiement invalide.</source>
      <translation>Invalid payment type.</translation>
    </message>
    <message>
      <source>Facture introuvable.</source>
      <translation>Invoice not found.</translation>
    </message>
    <message>
      <source>Location introuvable.</source>
      <translation>Rental not found.</translation>
    </message>
    <message>
      <source>Le jour d'échéance doit être compris entre 1 et 28.</source>
      <translation>The due day must be between 1 and 28.</translation>
    </message>
    <message>
      <source>Ce chauffeur n'est pas assignable (statut indisponible/inactif ou permis expiré).</source>
      <translation>This driver cannot be assigned (status unavailable/inactive or licence expired).</translation>
    </message>
    <message>
      <source>Ce chauffeur n'est pas disponible sur la période demandée.</source>
      <translation>This driver is not available over the requested period.</translation>
    </message>
    <message>
      <source>Le statut de signature est invalide.</source>
      <translation>The signature status is invalid.</translation>
    </message>
    <message>
      <source>La catégorie est trop longue (100 caractères maximum).</source>
      <translation>The category is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>L'échéance est requise.</source>
      <translation>The instalment is required.</translation>
    </message>
    <message>
      <source>Le montant affecté doit être positif.</source>
      <translation>The allocated amount must be positive.</translation>
    </message>
    <message>
      <source>Les notes sont trop longues (255 caractères maximum).</source>
      <translation>The notes are too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Avance introuvable.</source>
      <translation>Advance not found.</translation>
    </message>
    <message>
      <source>Échéance introuvable pour cette location.</source>
      <translation>Instalment not found for this rental.</translation>
    </message>
    <message>
      <source>Ce paiement n'est pas une avance.</source>
      <translation>This payment is not an advance.</translation>
    </message>
    <message>
      <source>Cette avance ne concerne pas la location de cette échéance.</source>
      <translation>This advance does not concern the rental of this instalment.</translation>
    </message>
    <message>
      <source>Le montant affecté dépasse le solde disponible de l'avance.</source>
      <translation>The allocated amount exceeds the available balance of the advance.</translation>
    </message>
    <message>
      <source>Montant requis si aucune échéance n'est sélectionnée.</source>
      <translation>Amount required if no instalment is selected.</translation>
    </message>
    <message>
      <source>Le motif de résiliation est requis.</source>
      <translation>The termination reason is required.</translation>
    </message>
    <message>
      <source>Le montant restitué ne peut pas être négatif.</source>
      <translation>The refunded amount cannot be negative.</translation>
    </message>
    <message>
      <source>Cette location n'est pas active.</source>
      <translation>This rental is not active.</translation>
    </message>
    <message>
      <source>Le montant restitué ne peut pas dépasser la caution réellement encaissée.</source>
      <translation>The refunded amount cannot exceed the deposit actually collected.</translation>
    </message>
    <message>
      <source>Un motif est obligatoire pour toute retenue sur la caution.</source>
      <translation>A reason is required for any deduction from the deposit.</translation>
    </message>
    <message>
      <source>État des lieux introuvable.</source>
      <translation>Inspection report not found.</translation>
    </message>
    <message>
      <source>Type d'état des lieux invalide.</source>
      <translation>Invalid inspection report type.</translation>
    </message>
    <message>
      <source>Les notes sont trop longues (2000 caractères maximum).</source>
      <translation>The notes are too long (2000 characters maximum).</translation>
    </message>
    <message>
      <source>La pièce est requise (100 caractères maximum).</source>
      <translation>The room is required (100 characters maximum).</translation>
    </message>
    <message>
      <source>L'élément est requis (150 caractères maximum).</source>
      <translation>The item is required (150 characters maximum).</translation>
    </message>
    <message>
      <source>État invalide.</source>
      <translation>Invalid condition.</translation>
    </message>
    <message>
      <source>Les observations sont trop longues (500 caractères maximum).</source>
      <translation>The remarks are too long (500 characters maximum).</translation>
    </message>
    <message>
      <source>Un état des lieux validé ne peut plus être modifié.</source>
      <translation>A validated inspection report can no longer be changed.</translation>
    </message>
    <message>
      <source>Cet état des lieux est déjà validé.</source>
      <translation>This inspection report is already validated.</translation>
    </message>
    <message>
      <source>Ajoutez au moins une ligne avant de valider.</source>
      <translation>Add at least one line before validating.</translation>
    </message>
    <message>
      <source>Le taux de commission doit être compris entre 0 et 100.</source>
      <translation>The commission rate must be between 0 and 100.</translation>
    </message>
    <message>
      <source>Propriétaire introuvable.</source>
      <translation>Owner not found.</translation>
    </message>
    <message>
      <source>La période est invalide (AAAA-MM-JJ).</source>
      <translation>The period is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>La fin de période doit être postérieure ou égale au début.</source>
      <translation>The end of the period must be on or after its start.</translation>
    </message>
    <message>
      <source>Les frais supplémentaires ne peuvent pas être négatifs.</source>
      <translation>The additional fees cannot be negative.</translation>
    </message>
    <message>
      <source>Aucune commission à reverser sur cette période.</source>
      <translation>No commission to pay out for this period.</translation>
    </message>
    <message>
      <source>Reversement introuvable.</source>
      <translation>Payout not found.</translation>
    </message>
    <message>
      <source>Ce reversement a déjà été effectué.</source>
      <translation>This payout has already been made.</translation>
    </message>
    <message>
      <source>Le canal de relance est invalide.</source>
      <translation>The reminder channel is invalid.</translation>
    </message>
    <message>
      <source>Échéance introuvable.</source>
      <translation>Instalment not found.</translation>
    </message>
    <message>
      <source>Le montant promis doit être positif.</source>
      <translation>The promised amount must be positive.</translation>
    </message>
    <message>
      <source>La date promise est invalide (AAAA-MM-JJ).</source>
      <translation>The promised date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>La date promise doit être aujourd'hui ou plus tard.</source>
      <translation>The promised date must be today or later.</translation>
    </message>
    <message>
      <source>Le nombre d'échéances doit être compris entre 1 et 36.</source>
      <translation>The number of instalments must be between 1 and 36.</translation>
    </message>
    <message>
      <source>Cette échéance n'a aucun solde à rééchelonner.</source>
      <translation>This instalment has no balance to reschedule.</translation>
    </message>
    <message>
      <source>Un plan de paiement actif existe déjà pour cette échéance.</source>
      <translation>An active payment plan already exists for this instalment.</translation>
    </message>
    <message>
      <source>Le montant doit être positif.</source>
      <translation>The amount must be positive.</translation>
    </message>
    <message>
      <source>Ligne de plan introuvable.</source>
      <translation>Plan line not found.</translation>
    </message>
    <message>
      <source>Le canal est invalide.</source>
      <translation>The channel is invalid.</translation>
    </message>
    <message>
      <source>Le nombre de personnes doit être au moins 1.</source>
      <translation>The number of people must be at least 1.</translation>
    </message>
    <message>
      <source>Le dépôt de garantie ne peut pas être négatif.</source>
      <translation>The security deposit cannot be negative.</translation>
    </message>
    <message>
      <source>La date d'arrivée est invalide (AAAA-MM-JJ HH:MM).</source>
      <translation>The arrival date is invalid (YYYY-MM-DD HH:MM).</translation>
    </message>
    <message>
      <source>La date de départ est invalide (AAAA-MM-JJ HH:MM).</source>
      <translation>The departure date is invalid (YYYY-MM-DD HH:MM).</translation>
    </message>
    <message>
      <source>La date de départ doit être postérieure à la date d'arrivée.</source>
      <translation>The departure date must be after the arrival date.</translation>
    </message>
    <message>
      <source>Code promo introuvable.</source>
      <translation>Promo code not found.</translation>
    </message>
    <message>
      <source>Cette chambre n'est pas disponible sur la période demandée.</source>
      <translation>This room is not available over the requested period.</translation>
    </message>
    <message>
      <source>Ce bien (véhicule) n'est pas disponible sur la période demandée.</source>
      <translation>This property (vehicle) is not available over the requested period.</translation>
    </message>
    <message>
      <source>Seule une réservation en attente peut être confirmée.</source>
      <translation>Only a pending reservation can be confirmed.</translation>
    </message>
    <message>
      <source>Cette réservation ne peut pas faire l'objet d'un check-in.</source>
      <translation>This reservation cannot be checked in.</translation>
    </message>
    <message>
      <source>Le dépôt restitué ne peut pas être négatif.</source>
      <translation>The refunded deposit cannot be negative.</translation>
    </message>
    <message>
      <source>Cette réservation n'est pas en cours de séjour.</source>
      <translation>This reservation is not an ongoing stay.</translation>
    </message>
    <message>
      <source>Le service est requis.</source>
      <translation>The service is required.</translation>
    </message>
    <message>
      <source>La quantité doit être supérieure ou égale à 0,01.</source>
      <translation>The quantity must be greater than or equal to 0.01.</translation>
    </message>
    <message>
      <source>La pénalité ne peut pas être négative.</source>
      <translation>The penalty cannot be negative.</translation>
    </message>
    <message>
      <source>Cette réservation ne peut plus être annulée.</source>
      <translation>This reservation can no longer be cancelled.</translation>
    </message>
    <message>
      <source>Véhicule introuvable.</source>
      <translation>Vehicle not found.</translation>
    </message>
    <message>
      <source>L'immatriculation est requise.</source>
      <translation>The registration number is required.</translation>
    </message>
    <message>
      <source>L'immatriculation est trop longue (50 caractères maximum).</source>
      <translation>The registration number is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>La marque est requise.</source>
      <translation>The make is required.</translation>
    </message>
    <message>
      <source>Cette marque n'existe pas dans la liste des marques.</source>
      <translation>This make does not exist in the list of makes.</translation>
    </message>
    <message>
      <source>Le modèle est requis.</source>
      <translation>The model is required.</translation>
    </message>
    <message>
      <source>L'année est invalide.</source>
      <translation>The year is invalid.</translation>
    </message>
    <message>
      <source>Le kilométrage est invalide.</source>
      <translation>The mileage is invalid.</translation>
    </message>
    <message>
      <source>Le carburant est invalide.</source>
      <translation>The fuel is invalid.</translation>
    </message>
    <message>
      <source>La transmission est invalide.</source>
      <translation>The transmission is invalid.</translation>
    </message>
    <message>
      <source>Le nombre de places est invalide.</source>
      <translation>The number of seats is invalid.</translation>
    </message>
    <message>
      <source>Le prix de vente suggéré est invalide.</source>
      <translation>The suggested selling price is invalid.</translation>
    </message>
    <message>
      <source>Cette immatriculation existe déjà.</source>
      <translation>This registration number already exists.</translation>
    </message>
    <message>
      <source>Le type de bien "Véhicule" n'existe pas (données de référence manquantes).</source>
      <translation>The property type "Véhicule" does not exist (reference data missing).</translation>
    </message>
    <message>
      <source>Ce véhicule a un historique de vente, réservation ou location et ne peut pas être supprimé.</source>
      <translation>This vehicle has a sale, reservation or rental history and cannot be deleted.</translation>
    </message>
    <message>
      <source>Le numéro de facture est trop long (100 caractères maximum).</source>
      <translation>The invoice number is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>La compagnie est requise (150 caractères maximum).</source>
      <translation>The insurance company is required (150 characters maximum).</translation>
    </message>
    <message>
      <source>Le numéro de police est requis (100 caractères maximum).</source>
      <translation>The policy number is required (100 characters maximum).</translation>
    </message>
    <message>
      <source>La date d'expiration doit être postérieure ou égale à la date de visite.</source>
      <translation>The expiry date must be on or after the inspection date.</translation>
    </message>
    <message>
      <source>Le résultat est invalide.</source>
      <translation>The result is invalid.</translation>
    </message>
    <message>
      <source>Le kilométrage ne peut pas être négatif.</source>
      <translation>The mileage cannot be negative.</translation>
    </message>
    <message>
      <source>La quantité doit être supérieure ou égale à 0,01 litre.</source>
      <translation>The quantity must be greater than or equal to 0.01 litre.</translation>
    </message>
    <message>
      <source>La description est requise.</source>
      <translation>The description is required.</translation>
    </message>
    <message>
      <source>Le lieu est trop long (150 caractères maximum).</source>
      <translation>The place is too long (150 characters maximum).</translation>
    </message>
    <message>
      <source>La date de l'incident est invalide (AAAA-MM-JJ).</source>
      <translation>The incident date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Incident introuvable.</source>
      <translation>Incident not found.</translation>
    </message>
    <message>
      <source>La date de l'essai est invalide (AAAA-MM-JJ).</source>
      <translation>The test drive date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Le kilométrage de départ ne peut pas être négatif.</source>
      <translation>The starting mileage cannot be negative.</translation>
    </message>
    <message>
      <source>Le kilométrage de retour ne peut pas être négatif.</source>
      <translation>The return mileage cannot be negative.</translation>
    </message>
    <message>
      <source>Essai introuvable.</source>
      <translation>Test drive not found.</translation>
    </message>
    <message>
      <source>Le kilométrage de retour ne peut pas être inférieur au kilométrage de départ.</source>
      <translation>The return mileage cannot be lower than the starting mileage.</translation>
    </message>
    <message>
      <source>Le prix de vente est invalide.</source>
      <translation>The selling price is invalid.</translation>
    </message>
    <message>
      <source>La date de la vente est invalide (AAAA-MM-JJ).</source>
      <translation>The sale date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Ce bien est un véhicule : utilisez la vente de véhicule (Pack Auto).</source>
      <translation>This property is a vehicle: use the vehicle sale (Auto Pack).</translation>
    </message>
    <message>
      <source>Le motif d'annulation est requis.</source>
      <translation>The cancellation reason is required.</translation>
    </message>
    <message>
      <source>Seule une vente validée peut être annulée.</source>
      <translation>Only a validated sale can be cancelled.</translation>
    </message>
    <message>
      <source>Le fichier ne contient aucune ligne de données.</source>
      <translation>The file contains no data rows.</translation>
    </message>
    <message>
      <source>Cet inventaire est déjà validé.</source>
      <translation>This inventory is already validated.</translation>
    </message>
    <message>
      <source>Inventaire introuvable.</source>
      <translation>Inventory not found.</translation>
    </message>
    <message>
      <source>Toutes les lignes doivent être comptées avant de valider l'inventaire.</source>
      <translation>All lines must be counted before validating the inventory.</translation>
    </message>
    <message>
      <source>Une ouverture de journée est déjà en cours, réessayez.</source>
      <translation>A sales day opening is already in progress, try again.</translation>
    </message>
    <message>
      <source>Une journée existe déjà pour aujourd'hui (déjà clôturée).</source>
      <translation>A sales day already exists for today (already closed).</translation>
    </message>
    <message>
      <source>Une opération sur la journée est déjà en cours, réessayez.</source>
      <translation>An operation on the sales day is already in progress, try again.</translation>
    </message>
    <message>
      <source>Fermez toutes les sessions avant de fermer la journée.</source>
      <translation>Close all sessions before closing the sales day.</translation>
    </message>
    <message>
      <source>Fichier trop volumineux (100 Mo maximum).</source>
      <translation>File too large (100 MB maximum).</translation>
    </message>
    <message>
      <source>Format accepté : Excel (.xlsx) ou CSV.</source>
      <translation>Accepted format: Excel (.xlsx) or CSV.</translation>
    </message>
    <message>
      <source>Fichier Excel illisible.</source>
      <translation>Unreadable Excel file.</translation>
    </message>
    <message>
      <source>Aucune feuille trouvée dans le fichier Excel.</source>
      <translation>No sheet found in the Excel file.</translation>
    </message>
    <message>
      <source>Le contenu est obligatoire.</source>
      <translation>The content is required.</translation>
    </message>
    <message>
      <source>Patron introuvable.</source>
      <translation>Template not found.</translation>
    </message>
    <message>
      <source>Le jeton est obligatoire (100 caractères maximum).</source>
      <translation>The token is required (100 characters maximum).</translation>
    </message>
    <message>
      <source>Le jeton doit commencer par une lettre majuscule et ne contenir que des lettres majuscules, chiffres et underscores (ex. PREAVIS, CLAUSE_2).</source>
      <translation>The token must start with a capital letter and contain only capital letters, digits and underscores (e.g. PREAVIS, CLAUSE_2).</translation>
    </message>
    <message>
      <source>Ce nom de variable est déjà utilisé par une variable du catalogue standard.</source>
      <translation>This variable name is already used by a variable of the standard catalogue.</translation>
    </message>
    <message>
      <source>Ce jeton existe déjà.</source>
      <translation>This token already exists.</translation>
    </message>
    <message>
      <source>Variable introuvable.</source>
      <translation>Variable not found.</translation>
    </message>
    <message>
      <source>Aucun contrat généré.</source>
      <translation>No contract generated.</translation>
    </message>
    <message>
      <source>Choisissez une fiche employé.</source>
      <translation>Choose an employee record.</translation>
    </message>
    <message>
      <source>Fiche employé introuvable.</source>
      <translation>Employee record not found.</translation>
    </message>
    <message>
      <source>Cette fiche est déjà liée à un autre compte.</source>
      <translation>This record is already linked to another account.</translation>
    </message>
    <message>
      <source>Le nom est trop long (50 caractères maximum).</source>
      <translation>The name is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>L'icône est trop longue (60 caractères maximum).</source>
      <translation>The icon is too long (60 characters maximum).</translation>
    </message>
    <message>
      <source>Code FNE invalide.</source>
      <translation>Invalid FNE code.</translation>
    </message>
    <message>
      <source>Ce code de type de note de frais existe déjà.</source>
      <translation>This expense report type code already exists.</translation>
    </message>
    <message>
      <source>Une note de frais doit contenir au moins une ligne de dépense.</source>
      <translation>An expense report must contain at least one expense line.</translation>
    </message>
    <message>
      <source>Chaque ligne doit avoir un type de dépense.</source>
      <translation>Each line must have an expense type.</translation>
    </message>
    <message>
      <source>Type de dépense introuvable.</source>
      <translation>Expense type not found.</translation>
    </message>
    <message>
      <source>Le montant de chaque ligne doit être supérieur ou égal à 0,01.</source>
      <translation>The amount of each line must be greater than or equal to 0.01.</translation>
    </message>
    <message>
      <source>Date de dépense invalide (AAAA-MM-JJ).</source>
      <translation>Invalid expense date (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Note de frais introuvable.</source>
      <translation>Expense report not found.</translation>
    </message>
    <message>
      <source>Seule une note de frais en attente de validation peut être modifiée.</source>
      <translation>Only an expense report awaiting approval can be changed.</translation>
    </message>
    <message>
      <source>Seule une note en attente de validation peut être supprimée.</source>
      <translation>Only a report awaiting approval can be deleted.</translation>
    </message>
    <message>
      <source>Seule une note de frais validée peut être marquée remboursée.</source>
      <translation>Only a validated expense report can be marked as reimbursed.</translation>
    </message>
    <message>
      <source>Cette étape ne concerne pas une note de frais.</source>
      <translation>This step does not concern an expense report.</translation>
    </message>
    <message>
      <source>Objectif introuvable.</source>
      <translation>Target not found.</translation>
    </message>
    <message>
      <source>Le type d'objectif est invalide.</source>
      <translation>The target type is invalid.</translation>
    </message>
    <message>
      <source>La période est invalide.</source>
      <translation>The period is invalid.</translation>
    </message>
    <message>
      <source>Le montant de l'objectif ne peut pas être négatif.</source>
      <translation>The target amount cannot be negative.</translation>
    </message>
    <message>
      <source>Le seuil d'alerte doit être compris entre 0 et 100.</source>
      <translation>The alert threshold must be between 0 and 100.</translation>
    </message>
    <message>
      <source>Cet objectif n'est plus modifiable/soumissible dans son statut actuel.</source>
      <translation>This target can no longer be edited or submitted in its current status.</translation>
    </message>
    <message>
      <source>Cette étape ne concerne pas un objectif.</source>
      <translation>This step does not concern a target.</translation>
    </message>
    <message>
      <source>Bulletin introuvable.</source>
      <translation>Payslip not found.</translation>
    </message>
    <message>
      <source>Ce bulletin est déjà validé/payé.</source>
      <translation>This payslip is already validated/paid.</translation>
    </message>
    <message>
      <source>Sélectionnez au moins un bulletin.</source>
      <translation>Select at least one payslip.</translation>
    </message>
    <message>
      <source>Le montant doit être supérieur ou égal à 1.</source>
      <translation>The amount must be greater than or equal to 1.</translation>
    </message>
    <message>
      <source>La date de paiement est invalide (AAAA-MM-JJ).</source>
      <translation>The payment date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Le bulletin doit être validé avant tout paiement.</source>
      <translation>The payslip must be validated before any payment.</translation>
    </message>
    <message>
      <source>Aucune signature du responsable n'est configurée. Ajoutez-la dans Paramétrage paie.</source>
      <translation>No manager signature is configured. Add it in Payroll settings.</translation>
    </message>
    <message>
      <source>Le champ code-barres est requis.</source>
      <translation>The barcode field is required.</translation>
    </message>
    <message>
      <source>Produit inexistant !</source>
      <translation>Product does not exist!</translation>
    </message>
    <message>
      <source>Ce panier n'est pas enregistré dans la table des stocks paniers !</source>
      <translation>This cart is not recorded in the cart stock table!</translation>
    </message>
    <message>
      <source>Vente non trouvée !</source>
      <translation>Sale not found!</translation>
    </message>
    <message>
      <source>Produit non trouvé !</source>
      <translation>Product not found!</translation>
    </message>
    <message>
      <source>La quantité doit être supérieure à 0 !</source>
      <translation>The quantity must be greater than 0!</translation>
    </message>
    <message>
      <source>Impossible de modifier un produit offert ou une réduction.</source>
      <translation>Cannot change a free product or a discount.</translation>
    </message>
    <message>
      <source>Aucune vente trouvée !</source>
      <translation>No sale found!</translation>
    </message>
    <message>
      <source>Vous avez déjà une vente non validée</source>
      <translation>You already have a sale that is not validated</translation>
    </message>
    <message>
      <source>Aucune vente en cours</source>
      <translation>No sale in progress</translation>
    </message>
    <message>
      <source>Impossible de créer une précommande vide</source>
      <translation>Cannot create an empty pre-order</translation>
    </message>
    <message>
      <source>Le code de précommande est requis.</source>
      <translation>The pre-order code is required.</translation>
    </message>
    <message>
      <source>Précommande introuvable</source>
      <translation>Pre-order not found</translation>
    </message>
    <message>
      <source>Type de négociation inconnu.</source>
      <translation>Unknown negotiation type.</translation>
    </message>
    <message>
      <source>Le prix doit être supérieur à 0</source>
      <translation>The price must be greater than 0</translation>
    </message>
    <message>
      <source>Cet article n'appartient pas à la vente en cours.</source>
      <translation>This item does not belong to the current sale.</translation>
    </message>
    <message>
      <source>Impossible de négocier un produit en promotion</source>
      <translation>Cannot negotiate a product on promotion</translation>
    </message>
    <message>
      <source>Aucune vente en cours.</source>
      <translation>No sale in progress.</translation>
    </message>
    <message>
      <source>Pays introuvable.</source>
      <translation>Country not found.</translation>
    </message>
    <message>
      <source>Aucun magasin configuré.</source>
      <translation>No store configured.</translation>
    </message>
    <message>
      <source>Mode de stock invalide.</source>
      <translation>Invalid stock mode.</translation>
    </message>
    <message>
      <source>La longueur du code doit être comprise entre 3 et 8.</source>
      <translation>The code length must be between 3 and 8.</translation>
    </message>
    <message>
      <source>L'expiration doit être comprise entre 1 et 1440 minutes.</source>
      <translation>The expiry must be between 1 and 1440 minutes.</translation>
    </message>
    <message>
      <source>Type de caisse inconnu.</source>
      <translation>Unknown till type.</translation>
    </message>
    <message>
      <source>Impossible de générer un code de précommande unique : trop de précommandes actives.</source>
      <translation>Cannot generate a unique pre-order code: too many active pre-orders.</translation>
    </message>
    <message>
      <source>Précommande désactivée pour cette caisse / ce magasin.</source>
      <translation>Pre-orders are disabled for this till / this store.</translation>
    </message>
    <message>
      <source>Impossible de créer une précommande sans article.</source>
      <translation>Cannot create a pre-order without items.</translation>
    </message>
    <message>
      <source>Précommande introuvable.</source>
      <translation>Pre-order not found.</translation>
    </message>
    <message>
      <source>Cette précommande a déjà été récupérée, a expiré ou a été annulée.</source>
      <translation>This pre-order has already been retrieved, has expired or has been cancelled.</translation>
    </message>
    <message>
      <source>Ce code de type d'absence existe déjà.</source>
      <translation>This absence type code already exists.</translation>
    </message>
    <message>
      <source>L'heure d'arrivée est invalide (HH:MM).</source>
      <translation>The arrival time is invalid (HH:MM).</translation>
    </message>
    <message>
      <source>L'heure de départ est invalide (HH:MM).</source>
      <translation>The departure time is invalid (HH:MM).</translation>
    </message>
    <message>
      <source>La méthode de pointage est invalide.</source>
      <translation>The clock-in method is invalid.</translation>
    </message>
    <message>
      <source>La durée de pause ne peut pas être négative.</source>
      <translation>The break duration cannot be negative.</translation>
    </message>
    <message>
      <source>Pointage introuvable.</source>
      <translation>Clock-in record not found.</translation>
    </message>
    <message>
      <source>Type d'absence introuvable.</source>
      <translation>Absence type not found.</translation>
    </message>
    <message>
      <source>Le type d'absence est requis.</source>
      <translation>The absence type is required.</translation>
    </message>
    <message>
      <source>Absence introuvable.</source>
      <translation>Absence not found.</translation>
    </message>
    <message>
      <source>Cette absence a déjà été traitée.</source>
      <translation>This absence has already been processed.</translation>
    </message>
    <message>
      <source>La durée doit être d'au moins 1 mois.</source>
      <translation>The duration must be at least 1 month.</translation>
    </message>
    <message>
      <source>Le taux d'intérêt ne peut pas être négatif.</source>
      <translation>The interest rate cannot be negative.</translation>
    </message>
    <message>
      <source>Prêt introuvable.</source>
      <translation>Loan not found.</translation>
    </message>
    <message>
      <source>Seule une demande en attente peut être modifiée.</source>
      <translation>Only a pending request can be changed.</translation>
    </message>
    <message>
      <source>Ce prêt a déjà été traité.</source>
      <translation>This loan has already been processed.</translation>
    </message>
    <message>
      <source>Seule une demande en attente peut être supprimée.</source>
      <translation>Only a pending request can be deleted.</translation>
    </message>
    <message>
      <source>Cette avance a déjà été traitée.</source>
      <translation>This advance has already been processed.</translation>
    </message>
    <message>
      <source>Le code-barres est trop long (100 caractères maximum).</source>
      <translation>The barcode is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>Type de produit invalide.</source>
      <translation>Invalid product type.</translation>
    </message>
    <message>
      <source>La catégorie est obligatoire.</source>
      <translation>The category is required.</translation>
    </message>
    <message>
      <source>Le prix d'achat HT est obligatoire.</source>
      <translation>The purchase price excl. tax is required.</translation>
    </message>
    <message>
      <source>Le prix d'achat TTC est obligatoire.</source>
      <translation>The purchase price incl. tax is required.</translation>
    </message>
    <message>
      <source>Le temps de préparation doit être compris entre 0 et 600 minutes.</source>
      <translation>The preparation time must be between 0 and 600 minutes.</translation>
    </message>
    <message>
      <source>Ce produit existe déjà (même libellé ou même code-barres).</source>
      <translation>This product already exists (same label or same barcode).</translation>
    </message>
    <message>
      <source>Code catégorie invalide.</source>
      <translation>Invalid category code.</translation>
    </message>
    <message>
      <source>Cette catégorie existe déjà.</source>
      <translation>This category already exists.</translation>
    </message>
    <message>
      <source>Impossible de supprimer cette catégorie : des produits y sont rattachés.</source>
      <translation>Cannot delete this category: products are attached to it.</translation>
    </message>
    <message>
      <source>Référentiel inconnu.</source>
      <translation>Unknown reference list.</translation>
    </message>
    <message>
      <source>La couleur est trop longue (30 caractères maximum).</source>
      <translation>The colour is too long (30 characters maximum).</translation>
    </message>
    <message>
      <source>Le niveau ne peut pas être négatif.</source>
      <translation>The level cannot be negative.</translation>
    </message>
    <message>
      <source>Le coefficient ne peut pas être négatif.</source>
      <translation>The coefficient cannot be negative.</translation>
    </message>
    <message>
      <source>Valeur introuvable.</source>
      <translation>Value not found.</translation>
    </message>
    <message>
      <source>Suppression impossible : cette valeur est utilisée. Désactivez-la plutôt.</source>
      <translation>Cannot delete: this value is in use. Deactivate it instead.</translation>
    </message>
    <message>
      <source>Le code est obligatoire (50 caractères maximum).</source>
      <translation>The code is required (50 characters maximum).</translation>
    </message>
    <message>
      <source>Le libellé est obligatoire (255 caractères maximum).</source>
      <translation>The label is required (255 characters maximum).</translation>
    </message>
    <message>
      <source>Centre de coût introuvable.</source>
      <translation>Cost centre not found.</translation>
    </message>
    <message>
      <source>Suppression impossible : ce centre de coût est utilisé (écritures, budgets ou dépenses de projet).</source>
      <translation>Cannot delete: this cost centre is in use (entries, budgets or project expenses).</translation>
    </message>
    <message>
      <source>Une date de la période est invalide (AAAA-MM-JJ).</source>
      <translation>A date of the period is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Projet introuvable.</source>
      <translation>Project not found.</translation>
    </message>
    <message>
      <source>Le nom du projet est requis.</source>
      <translation>The project name is required.</translation>
    </message>
    <message>
      <source>Le nom du projet est trop long (255 caractères maximum).</source>
      <translation>The project name is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Le statut est requis.</source>
      <translation>The status is required.</translation>
    </message>
    <message>
      <source>La date de début est requise (AAAA-MM-JJ).</source>
      <translation>The start date is required (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>La date de fin prévue est invalide (AAAA-MM-JJ).</source>
      <translation>The planned end date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>La date de fin prévue doit être postérieure ou égale à la date de début.</source>
      <translation>The planned end date must be on or after the start date.</translation>
    </message>
    <message>
      <source>Le budget et le revenu prévus ne peuvent pas être négatifs.</source>
      <translation>The planned budget and revenue cannot be negative.</translation>
    </message>
    <message>
      <source>Suppression impossible : des budgets ou des objectifs sont encore rattachés à ce projet.</source>
      <translation>Cannot delete: budgets or objectives are still attached to this project.</translation>
    </message>
    <message>
      <source>Suppression impossible : ce projet contient des tâches, des dépenses ou des recettes.</source>
      <translation>Cannot delete: this project contains tasks, expenses or receipts.</translation>
    </message>
    <message>
      <source>Les coûts restants estimés ne peuvent pas être négatifs.</source>
      <translation>The estimated remaining costs cannot be negative.</translation>
    </message>
    <message>
      <source>Le rôle est trop long (100 caractères maximum).</source>
      <translation>The role is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>Cet employé fait déjà partie de l'équipe du projet.</source>
      <translation>This employee is already part of the project team.</translation>
    </message>
    <message>
      <source>Le nom de la phase est requis.</source>
      <translation>The phase name is required.</translation>
    </message>
    <message>
      <source>Le nom de la phase est trop long (255 caractères maximum).</source>
      <translation>The phase name is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Le budget de la phase ne peut pas être négatif.</source>
      <translation>The phase budget cannot be negative.</translation>
    </message>
    <message>
      <source>Statut « planifié » introuvable dans les référentiels projets.</source>
      <translation>Status "planifié" not found in the project reference lists.</translation>
    </message>
    <message>
      <source>Phase introuvable.</source>
      <translation>Phase not found.</translation>
    </message>
    <message>
      <source>Statut introuvable.</source>
      <translation>Status not found.</translation>
    </message>
    <message>
      <source>Le statut de la dépense est requis.</source>
      <translation>The expense status is required.</translation>
    </message>
    <message>
      <source>Phase introuvable pour ce projet.</source>
      <translation>Phase not found for this project.</translation>
    </message>
    <message>
      <source>La date de la recette est invalide (AAAA-MM-JJ).</source>
      <translation>The receipt date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Le titre de la réunion est requis.</source>
      <translation>The meeting title is required.</translation>
    </message>
    <message>
      <source>La date de la réunion est invalide (AAAA-MM-JJ HH:MM).</source>
      <translation>The meeting date is invalid (YYYY-MM-DD HH:MM).</translation>
    </message>
    <message>
      <source>L'heure de la réunion est invalide (HH:MM).</source>
      <translation>The meeting time is invalid (HH:MM).</translation>
    </message>
    <message>
      <source>Réunion introuvable.</source>
      <translation>Meeting not found.</translation>
    </message>
    <message>
      <source>La description de l'action est requise.</source>
      <translation>The action description is required.</translation>
    </message>
    <message>
      <source>La description de l'action est trop longue (255 caractères maximum).</source>
      <translation>The action description is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Action introuvable.</source>
      <translation>Action not found.</translation>
    </message>
    <message>
      <source>Cette action a déjà été convertie en tâche.</source>
      <translation>This action has already been converted into a task.</translation>
    </message>
    <message>
      <source>Référentiels de tâches incomplets (priorité « moyenne » ou statut « à faire » manquant).</source>
      <translation>Task reference lists incomplete (priority "moyenne" or status "à faire" missing).</translation>
    </message>
    <message>
      <source>Impossible de soumettre ce projet : aucun responsable n'est assigné.</source>
      <translation>Cannot submit this project: no manager is assigned.</translation>
    </message>
    <message>
      <source>Ce projet n'est plus lançable/soumissible dans son statut actuel.</source>
      <translation>This project can no longer be launched or submitted in its current status.</translation>
    </message>
    <message>
      <source>Cette étape ne concerne pas un projet.</source>
      <translation>This step does not concern a project.</translation>
    </message>
    <message>
      <source>Le nouveau poste est requis.</source>
      <translation>The new position is required.</translation>
    </message>
    <message>
      <source>Le nouveau salaire ne peut pas être négatif.</source>
      <translation>The new salary cannot be negative.</translation>
    </message>
    <message>
      <source>L'employé occupe déjà ce poste.</source>
      <translation>The employee already holds this position.</translation>
    </message>
    <message>
      <source>Cette promotion existe déjà pour cet employé à cette date.</source>
      <translation>This promotion already exists for this employee on this date.</translation>
    </message>
    <message>
      <source>Promotion introuvable.</source>
      <translation>Promotion not found.</translation>
    </message>
    <message>
      <source>Ce code de type d'équipement existe déjà.</source>
      <translation>This equipment type code already exists.</translation>
    </message>
    <message>
      <source>Le type d'équipement est requis.</source>
      <translation>The equipment type is required.</translation>
    </message>
    <message>
      <source>La date d'achat est invalide (AAAA-MM-JJ).</source>
      <translation>The purchase date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Type d'équipement introuvable.</source>
      <translation>Equipment type not found.</translation>
    </message>
    <message>
      <source>Ce code équipement existe déjà.</source>
      <translation>This equipment code already exists.</translation>
    </message>
    <message>
      <source>Équipement introuvable.</source>
      <translation>Equipment not found.</translation>
    </message>
    <message>
      <source>La date de retour prévue est invalide (AAAA-MM-JJ).</source>
      <translation>The planned return date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>L'état de retour est trop long (255 caractères maximum).</source>
      <translation>The return condition is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Cet équipement a déjà été retourné.</source>
      <translation>This equipment has already been returned.</translation>
    </message>
    <message>
      <source>Le titre est obligatoire.</source>
      <translation>The title is required.</translation>
    </message>
    <message>
      <source>Le titre ne peut pas dépasser 255 caractères.</source>
      <translation>The title cannot exceed 255 characters.</translation>
    </message>
    <message>
      <source>Le type de promotion sélectionné est invalide.</source>
      <translation>The selected promotion type is invalid.</translation>
    </message>
    <message>
      <source>Le code promo ne peut pas dépasser 50 caractères.</source>
      <translation>The promo code cannot exceed 50 characters.</translation>
    </message>
    <message>
      <source>Ce code promo est déjà utilisé.</source>
      <translation>This promo code is already used.</translation>
    </message>
    <message>
      <source>La date de début est invalide.</source>
      <translation>The start date is invalid.</translation>
    </message>
    <message>
      <source>La date de fin est invalide.</source>
      <translation>The end date is invalid.</translation>
    </message>
    <message>
      <source>Le jour de la semaine est invalide.</source>
      <translation>The day of the week is invalid.</translation>
    </message>
    <message>
      <source>Le mois est invalide.</source>
      <translation>The month is invalid.</translation>
    </message>
    <message>
      <source>L'heure de début doit être au format HH:MM.</source>
      <translation>The start time must be in the format HH:MM.</translation>
    </message>
    <message>
      <source>L'heure de fin doit être au format HH:MM.</source>
      <translation>The end time must be in the format HH:MM.</translation>
    </message>
    <message>
      <source>L'heure de fin doit être postérieure à l'heure de début.</source>
      <translation>The end time must be after the start time.</translation>
    </message>
    <message>
      <source>La période de fidélité est invalide.</source>
      <translation>The loyalty period is invalid.</translation>
    </message>
    <message>
      <source>Le mode de fidélité est invalide.</source>
      <translation>The loyalty mode is invalid.</translation>
    </message>
    <message>
      <source>Le type de réduction est invalide.</source>
      <translation>The discount type is invalid.</translation>
    </message>
    <message>
      <source>Le produit offert est obligatoire pour ce type de promotion.</source>
      <translation>The free product is required for this type of promotion.</translation>
    </message>
    <message>
      <source>La catégorie est obligatoire pour ce type de promotion.</source>
      <translation>The category is required for this type of promotion.</translation>
    </message>
    <message>
      <source>La catégorie est introuvable.</source>
      <translation>The category was not found.</translation>
    </message>
    <message>
      <source>La quantité requise doit être supérieure ou égale à 1.</source>
      <translation>The required quantity must be greater than or equal to 1.</translation>
    </message>
    <message>
      <source>Le prix spécial doit être supérieur ou égal à 0.</source>
      <translation>The special price must be greater than or equal to 0.</translation>
    </message>
    <message>
      <source>Le type de produit est invalide.</source>
      <translation>The product type is invalid.</translation>
    </message>
    <message>
      <source>Le type de condition est invalide.</source>
      <translation>The condition type is invalid.</translation>
    </message>
    <message>
      <source>La valeur de la condition doit être supérieure ou égale à 0.</source>
      <translation>The condition value must be greater than or equal to 0.</translation>
    </message>
    <message>
      <source>La quantité doit être supérieure ou égale à 1.</source>
      <translation>The quantity must be greater than or equal to 1.</translation>
    </message>
    <message>
      <source>Le titre de l'offre est requis.</source>
      <translation>The job offer title is required.</translation>
    </message>
    <message>
      <source>Le nombre de postes doit être au moins 1.</source>
      <translation>The number of positions must be at least 1.</translation>
    </message>
    <message>
      <source>Le statut de l'offre est invalide.</source>
      <translation>The job offer status is invalid.</translation>
    </message>
    <message>
      <source>Offre introuvable.</source>
      <translation>Job offer not found.</translation>
    </message>
    <message>
      <source>Le nom et le prénom sont requis.</source>
      <translation>The last name and first name are required.</translation>
    </message>
    <message>
      <source>Le nom ou le prénom est trop long (255 caractères maximum).</source>
      <translation>The last name or first name is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Candidature introuvable.</source>
      <translation>Application not found.</translation>
    </message>
    <message>
      <source>La date de l'entretien est invalide (AAAA-MM-JJ HH:MM).</source>
      <translation>The interview date is invalid (YYYY-MM-DD HH:MM).</translation>
    </message>
    <message>
      <source>La note doit être comprise entre 0 et 20.</source>
      <translation>The rating must be between 0 and 20.</translation>
    </message>
    <message>
      <source>Ce taux de TVA existe déjà.</source>
      <translation>This VAT rate already exists.</translation>
    </message>
    <message>
      <source>Taux de TVA introuvable.</source>
      <translation>VAT rate not found.</translation>
    </message>
    <message>
      <source>Le symbole est obligatoire.</source>
      <translation>The symbol is required.</translation>
    </message>
    <message>
      <source>Le symbole est trop long (20 caractères maximum).</source>
      <translation>The symbol is too long (20 characters maximum).</translation>
    </message>
    <message>
      <source>Le nom est trop long (100 caractères maximum).</source>
      <translation>The name is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>Le taux de conversion doit être un nombre.</source>
      <translation>The conversion rate must be a number.</translation>
    </message>
    <message>
      <source>Le taux de conversion doit être supérieur ou égal à 0,000001.</source>
      <translation>The conversion rate must be greater than or equal to 0.000001.</translation>
    </message>
    <message>
      <source>Le code ISO ne peut pas dépasser 3 caractères.</source>
      <translation>The ISO code cannot exceed 3 characters.</translation>
    </message>
    <message>
      <source>Les décimales doivent être un entier entre 0 et 4.</source>
      <translation>The decimals must be a whole number between 0 and 4.</translation>
    </message>
    <message>
      <source>Un séparateur ne peut avoir qu'un caractère.</source>
      <translation>A separator can only have one character.</translation>
    </message>
    <message>
      <source>La devise active ne peut pas être retirée du sélecteur d'affichage.</source>
      <translation>The active currency cannot be removed from the display picker.</translation>
    </message>
    <message>
      <source>Impossible de supprimer la devise active : activez d'abord une autre devise.</source>
      <translation>Cannot delete the active currency: activate another currency first.</translation>
    </message>
    <message>
      <source>Le code du magasin est obligatoire.</source>
      <translation>The store code is required.</translation>
    </message>
    <message>
      <source>Le code du magasin est trop long (50 caractères maximum).</source>
      <translation>The store code is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>Le nom du magasin est obligatoire.</source>
      <translation>The store name is required.</translation>
    </message>
    <message>
      <source>Le nom du magasin est trop long.</source>
      <translation>The store name is too long.</translation>
    </message>
    <message>
      <source>La devise est obligatoire.</source>
      <translation>The currency is required.</translation>
    </message>
    <message>
      <source>Un texte dépasse 2000 caractères.</source>
      <translation>A text exceeds 2000 characters.</translation>
    </message>
    <message>
      <source>Type de magasin invalide.</source>
      <translation>Invalid store type.</translation>
    </message>
    <message>
      <source>Cette devise n'existe pas : créez-la d'abord dans l'onglet Devises.</source>
      <translation>This currency does not exist: create it first in the Currencies tab.</translation>
    </message>
    <message>
      <source>Ce code de magasin est déjà utilisé.</source>
      <translation>This store code is already used.</translation>
    </message>
    <message>
      <source>Aucune société n'est configurée : renseignez-la d'abord.</source>
      <translation>No company is configured: enter it first.</translation>
    </message>
    <message>
      <source>Le code de la société est obligatoire.</source>
      <translation>The company code is required.</translation>
    </message>
    <message>
      <source>Le code de la société est trop long (50 caractères maximum).</source>
      <translation>The company code is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>Le nom de la société est obligatoire.</source>
      <translation>The company name is required.</translation>
    </message>
    <message>
      <source>Le nom de la société est trop long.</source>
      <translation>The company name is too long.</translation>
    </message>
    <message>
      <source>Le secteur d'activité est obligatoire.</source>
      <translation>The business sector is required.</translation>
    </message>
    <message>
      <source>Le capital doit être un nombre.</source>
      <translation>The capital must be a number.</translation>
    </message>
    <message>
      <source>Le capital ne peut pas être négatif.</source>
      <translation>The capital cannot be negative.</translation>
    </message>
    <message>
      <source>Le registre de commerce est trop long (100 caractères maximum).</source>
      <translation>The trade register number is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>Une information bancaire est trop longue.</source>
      <translation>A bank detail is too long.</translation>
    </message>
    <message>
      <source>Langue invalide.</source>
      <translation>Invalid language.</translation>
    </message>
    <message>
      <source>Le texte du verso de la carte de fidélité est trop long (2000 caractères maximum).</source>
      <translation>The text on the back of the loyalty card is too long (2000 characters maximum).</translation>
    </message>
    <message>
      <source>Modèle d'état financier introuvable.</source>
      <translation>Financial statement model not found.</translation>
    </message>
    <message>
      <source>Secteur d'activité introuvable.</source>
      <translation>Business sector not found.</translation>
    </message>
    <message>
      <source>Ce code de société est déjà utilisé.</source>
      <translation>This company code is already used.</translation>
    </message>
    <message>
      <source>Le mode de paiement est requis.</source>
      <translation>The payment method is required.</translation>
    </message>
    <message>
      <source>Le mode de paiement sélectionné est invalide.</source>
      <translation>The selected payment method is invalid.</translation>
    </message>
    <message>
      <source>La date de paiement est requise.</source>
      <translation>The payment date is required.</translation>
    </message>
    <message>
      <source>La date de paiement n'est pas valide.</source>
      <translation>The payment date is not valid.</translation>
    </message>
    <message>
      <source>Cette vente n'a pas de client : le règlement ne peut pas être enregistré.</source>
      <translation>This sale has no customer: the settlement cannot be recorded.</translation>
    </message>
    <message>
      <source>La vente sélectionnée est introuvable.</source>
      <translation>The selected sale was not found.</translation>
    </message>
    <message>
      <source>Cette vente n'est pas une vente à crédit.</source>
      <translation>This sale is not a credit sale.</translation>
    </message>
    <message>
      <source>Seule une vente validée peut être réglée.</source>
      <translation>Only a validated sale can be settled.</translation>
    </message>
    <message>
      <source>Le client sélectionné est introuvable.</source>
      <translation>The selected customer was not found.</translation>
    </message>
    <message>
      <source>Aucune créance en cours pour ce client.</source>
      <translation>No outstanding receivable for this customer.</translation>
    </message>
    <message>
      <source>Paiement introuvable.</source>
      <translation>Payment not found.</translation>
    </message>
    <message>
      <source>Ce paiement est déjà annulé.</source>
      <translation>This payment is already cancelled.</translation>
    </message>
    <message>
      <source>Le bon de livraison sélectionné est introuvable.</source>
      <translation>The selected delivery note was not found.</translation>
    </message>
    <message>
      <source>Le fournisseur est requis.</source>
      <translation>The supplier is required.</translation>
    </message>
    <message>
      <source>Le fournisseur sélectionné est introuvable.</source>
      <translation>The selected supplier was not found.</translation>
    </message>
    <message>
      <source>Aucune dette en cours pour ce fournisseur.</source>
      <translation>No outstanding debt for this supplier.</translation>
    </message>
    <message>
      <source>La date du filtre est invalide (AAAA-MM-JJ).</source>
      <translation>The filter date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Réservation introuvable</source>
      <translation>Reservation not found</translation>
    </message>
    <message>
      <source>La date de réservation est invalide (AAAA-MM-JJ).</source>
      <translation>The reservation date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>L'heure doit être au format HH:MM.</source>
      <translation>The time must be in the format HH:MM.</translation>
    </message>
    <message>
      <source>La durée doit être comprise entre 15 et 600 minutes.</source>
      <translation>The duration must be between 15 and 600 minutes.</translation>
    </message>
    <message>
      <source>La date de réservation ne peut pas être dans le passé.</source>
      <translation>The reservation date cannot be in the past.</translation>
    </message>
    <message>
      <source>Le nom du client est requis pour une réservation sans compte client.</source>
      <translation>The customer name is required for a reservation without a customer account.</translation>
    </message>
    <message>
      <source>Le nom du client est trop long (150 caractères maximum).</source>
      <translation>The customer name is too long (150 characters maximum).</translation>
    </message>
    <message>
      <source>Les notes sont trop longues (1000 caractères maximum).</source>
      <translation>The notes are too long (1000 characters maximum).</translation>
    </message>
    <message>
      <source>Le nombre de personnes doit être compris entre 1 et 100.</source>
      <translation>The number of people must be between 1 and 100.</translation>
    </message>
    <message>
      <source>Le montant estimé ne peut pas être négatif.</source>
      <translation>The estimated amount cannot be negative.</translation>
    </message>
    <message>
      <source>Cette table n'existe pas ou n'est plus disponible.</source>
      <translation>This table does not exist or is no longer available.</translation>
    </message>
    <message>
      <source>Statut inconnu.</source>
      <translation>Unknown status.</translation>
    </message>
    <message>
      <source>Impossible d'enregistrer un paiement sur une réservation annulée.</source>
      <translation>Cannot record a payment on a cancelled reservation.</translation>
    </message>
    <message>
      <source>Renseignez d'abord un montant estimé avant d'encaisser un acompte.</source>
      <translation>Enter an estimated amount before collecting a down payment.</translation>
    </message>
    <message>
      <source>Le mode ou la référence est trop long.</source>
      <translation>The method or the reference is too long.</translation>
    </message>
    <message>
      <source>Suppression impossible : des paiements existent (historique à conserver). Remboursez puis annulez plutôt.</source>
      <translation>Cannot delete: payments exist (history to keep). Refund and then cancel instead.</translation>
    </message>
    <message>
      <source>Aucune session ouverte</source>
      <translation>No session open</translation>
    </message>
    <message>
      <source>Session verrouillée</source>
      <translation>Session locked</translation>
    </message>
    <message>
      <source>Table introuvable</source>
      <translation>Table not found</translation>
    </message>
    <message>
      <source>Cette table est déjà occupée par un autre caissier</source>
      <translation>This table is already taken by another cashier</translation>
    </message>
    <message>
      <source>Quantité invalide.</source>
      <translation>Invalid quantity.</translation>
    </message>
    <message>
      <source>Pour retirer un article, utilisez l'annulation avec motif.</source>
      <translation>To remove an item, use the cancellation with a reason.</translation>
    </message>
    <message>
      <source>Cet article a déjà été envoyé en cuisine : impossible de modifier la quantité. Annulez-le si besoin.</source>
      <translation>This item has already been sent to the kitchen: the quantity cannot be changed. Cancel it if needed.</translation>
    </message>
    <message>
      <source>Cet article est déjà en préparation : seul un responsable peut l'annuler.</source>
      <translation>This item is already being prepared: only a manager can cancel it.</translation>
    </message>
    <message>
      <source>Cette commande n'est pas en préparation.</source>
      <translation>This order is not in preparation.</translation>
    </message>
    <message>
      <source>Cette commande n'est pas prête à être marquée servie.</source>
      <translation>This order is not ready to be marked as served.</translation>
    </message>
    <message>
      <source>Cet article n'a pas encore été envoyé en cuisine.</source>
      <translation>This item has not been sent to the kitchen yet.</translation>
    </message>
    <message>
      <source>Cette commande n'est pas encore servie.</source>
      <translation>This order has not been served yet.</translation>
    </message>
    <message>
      <source>Vente non trouvée</source>
      <translation>Sale not found</translation>
    </message>
    <message>
      <source>Action non autorisée</source>
      <translation>Action not allowed</translation>
    </message>
    <message>
      <source>Vous avez déjà une commande en cours avec des articles. Terminez-la ou videz le panier avant de reprendre une commande.</source>
      <translation>You already have an order in progress with items. Finish it or empty the cart before resuming an order.</translation>
    </message>
    <message>
      <source>Vous n'êtes pas autorisé à reprendre cette commande</source>
      <translation>You are not allowed to resume this order</translation>
    </message>
    <message>
      <source>Cette table est déjà occupée</source>
      <translation>This table is already taken</translation>
    </message>
    <message>
      <source>Option invalide</source>
      <translation>Invalid option</translation>
    </message>
    <message>
      <source>Cette table a une vente en cours (autre vendeur) - encaissez-la ou annulez-la avant de la libérer.</source>
      <translation>This table has a sale in progress (another seller) - collect it or cancel it before freeing the table.</translation>
    </message>
    <message>
      <source>Cette table a une commande client (tablette) en attente - validez-la ou annulez-la avant de la libérer.</source>
      <translation>This table has a customer order (tablet) pending - validate it or cancel it before freeing the table.</translation>
    </message>
    <message>
      <source>Sélectionnez au moins une autre table à fusionner.</source>
      <translation>Select at least one other table to merge.</translation>
    </message>
    <message>
      <source>Une des tables sélectionnées est introuvable.</source>
      <translation>One of the selected tables was not found.</translation>
    </message>
    <message>
      <source>Cette table n'a aucune table fusionnée.</source>
      <translation>This table has no merged table.</translation>
    </message>
    <message>
      <source>Seule une commande en cours peut être transférée.</source>
      <translation>Only an order in progress can be transferred.</translation>
    </message>
    <message>
      <source>Utilisateur introuvable.</source>
      <translation>User not found.</translation>
    </message>
    <message>
      <source>La date d'expiration est invalide (AAAA-MM-JJ).</source>
      <translation>The expiry date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Le nom du responsable est trop long.</source>
      <translation>The manager's name is too long.</translation>
    </message>
    <message>
      <source>Le fichier doit être une image (jpg, png, webp ou gif).</source>
      <translation>The file must be an image (jpg, png, webp or gif).</translation>
    </message>
    <message>
      <source>L'image ne doit pas dépasser 2 Mo.</source>
      <translation>The image must not exceed 2 MB.</translation>
    </message>
    <message>
      <source>Champ invalide.</source>
      <translation>Invalid field.</translation>
    </message>
    <message>
      <source>Choisissez un département.</source>
      <translation>Choose a department.</translation>
    </message>
    <message>
      <source>Le nom et le prénom sont obligatoires.</source>
      <translation>The last name and first name are required.</translation>
    </message>
    <message>
      <source>Le nom ou le prénom est trop long.</source>
      <translation>The last name or first name is too long.</translation>
    </message>
    <message>
      <source>Le matricule ou le numéro CNPS est trop long (50 caractères maximum).</source>
      <translation>The employee ID or CNPS number is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>Sexe invalide.</source>
      <translation>Invalid gender.</translation>
    </message>
    <message>
      <source>Sexe</source>
      <translation>Sex</translation>
    </message>
    <message>
      <source>Situation matrimoniale invalide.</source>
      <translation>Invalid marital status.</translation>
    </message>
    <message>
      <source>Le nombre d'enfants ne peut pas être négatif.</source>
      <translation>The number of children cannot be negative.</translation>
    </message>
    <message>
      <source>Un employé ne peut pas être son propre responsable.</source>
      <translation>An employee cannot be their own manager.</translation>
    </message>
    <message>
      <source>Employé introuvable dans la corbeille.</source>
      <translation>Employee not found in the recycle bin.</translation>
    </message>
    <message>
      <source>Le dossier de stockage est obligatoire.</source>
      <translation>The storage folder is required.</translation>
    </message>
    <message>
      <source>Le dossier de stockage est trop long.</source>
      <translation>The storage folder is too long.</translation>
    </message>
    <message>
      <source>L'intervalle doit être d'au moins 1 minute.</source>
      <translation>The interval must be at least 1 minute.</translation>
    </message>
    <message>
      <source>L'heure de début doit être au format HH:mm.</source>
      <translation>The start time must be in the format HH:mm.</translation>
    </message>
    <message>
      <source>Le fuseau horaire est obligatoire.</source>
      <translation>The time zone is required.</translation>
    </message>
    <message>
      <source>La rétention doit être comprise entre 1 et 3650 jours.</source>
      <translation>The retention must be between 1 and 3650 days.</translation>
    </message>
    <message>
      <source>mysqldump.exe est introuvable : indiquez son chemin complet.</source>
      <translation>mysqldump.exe was not found: enter its full path.</translation>
    </message>
    <message>
      <source>Base de données non connectée.</source>
      <translation>Database not connected.</translation>
    </message>
    <message>
      <source>Une ouverture est déjà en cours, réessayez.</source>
      <translation>An opening is already in progress, try again.</translation>
    </message>
    <message>
      <source>Ouverture de session déjà en cours.</source>
      <translation>Session opening already in progress.</translation>
    </message>
    <message>
      <source>Cette session est déjà fermée.</source>
      <translation>This session is already closed.</translation>
    </message>
    <message>
      <source>La connexion au serveur a été perdue pendant la fermeture : cette fermeture n'a pas été enregistrée, la session a été fermée par ailleurs. Son rapport se consulte dans « Sessions de caisse ».</source>
      <translation>The connection to the server was lost during the closing: this closing was not recorded, the session was closed elsewhere. Its report is in “Till sessions”.</translation>
    </message>
    <message>
      <source>Ouvrez une session de caisse pour rembourser cette vente : sa session est fermée.</source>
      <translation>Open a till session to refund this sale: its session is closed.</translation>
    </message>
    <message>
      <source>Session verrouillée : déverrouillez-la avant cette action.</source>
      <translation>Session locked: unlock it before this action.</translation>
    </message>
    <message>
      <source>Des ventes non validées (en attente ou en cours) empêchent la fermeture.</source>
      <translation>Sales that are not validated (on hold or in progress) prevent closing.</translation>
    </message>
    <message>
      <source>La limite ne peut pas être négative.</source>
      <translation>The limit cannot be negative.</translation>
    </message>
    <message>
      <source>Le numéro de la table est requis.</source>
      <translation>The table number is required.</translation>
    </message>
    <message>
      <source>Le numéro de la table est trop long (50 caractères maximum).</source>
      <translation>The table number is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>La zone est trop longue (100 caractères maximum).</source>
      <translation>The area is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>La capacité doit être d'au moins 1 place.</source>
      <translation>The capacity must be at least 1 seat.</translation>
    </message>
    <message>
      <source>Statut de table invalide.</source>
      <translation>Invalid table status.</translation>
    </message>
    <message>
      <source>Ce numéro de table est déjà utilisé.</source>
      <translation>This table number is already used.</translation>
    </message>
    <message>
      <source>Cette table a une réservation à venir : gérez-la depuis le module Réservations avant de changer son statut.</source>
      <translation>This table has an upcoming reservation: handle it from the Reservations module before changing its status.</translation>
    </message>
    <message>
      <source>Table introuvable dans la corbeille.</source>
      <translation>Table not found in the recycle bin.</translation>
    </message>
    <message>
      <source>"Table Service" est une table système réservée aux serveurs : elle ne peut pas être supprimée définitivement.</source>
      <translation>"Table Service" is a system table reserved for waiters: it cannot be deleted permanently.</translation>
    </message>
    <message>
      <source>Impossible de supprimer définitivement une table occupée.</source>
      <translation>Cannot permanently delete an occupied table.</translation>
    </message>
    <message>
      <source>Impossible de supprimer définitivement une table avec des ventes en cours.</source>
      <translation>Cannot permanently delete a table with sales in progress.</translation>
    </message>
    <message>
      <source>Cette table est impliquée dans une fusion en cours. Séparez les tables d'abord.</source>
      <translation>This table is part of a current merge. Split the tables first.</translation>
    </message>
    <message>
      <source>Suppression définitive impossible : la table est encore référencée (ventes, réservations, sessions). Laissez-la dans la corbeille.</source>
      <translation>Permanent deletion not possible: the table is still referenced (sales, reservations, sessions). Leave it in the recycle bin.</translation>
    </message>
    <message>
      <source>Tâche introuvable.</source>
      <translation>Task not found.</translation>
    </message>
    <message>
      <source>La priorité est requise.</source>
      <translation>The priority is required.</translation>
    </message>
    <message>
      <source>La durée estimée ne peut pas être négative.</source>
      <translation>The estimated duration cannot be negative.</translation>
    </message>
    <message>
      <source>Cette tâche dépend d'une ou plusieurs tâches non terminées : elle ne peut pas être démarrée.</source>
      <translation>This task depends on one or more unfinished tasks: it cannot be started.</translation>
    </message>
    <message>
      <source>La progression doit être comprise entre 0 et 100.</source>
      <translation>The progress must be between 0 and 100.</translation>
    </message>
    <message>
      <source>Les heures doivent être comprises entre 0,01 et 1000.</source>
      <translation>The hours must be between 0.01 and 1000.</translation>
    </message>
    <message>
      <source>Une tâche ne peut pas dépendre d'elle-même.</source>
      <translation>A task cannot depend on itself.</translation>
    </message>
    <message>
      <source>Tâche de dépendance introuvable.</source>
      <translation>Dependency task not found.</translation>
    </message>
    <message>
      <source>Dépendance introuvable.</source>
      <translation>Dependency not found.</translation>
    </message>
    <message>
      <source>Le commentaire est requis.</source>
      <translation>The comment is required.</translation>
    </message>
    <message>
      <source>Le libellé ne peut pas dépasser 100 caractères.</source>
      <translation>The label cannot exceed 100 characters.</translation>
    </message>
    <message>
      <source>La description ne peut pas dépasser 1000 caractères.</source>
      <translation>The description cannot exceed 1000 characters.</translation>
    </message>
    <message>
      <source>Contexte introuvable.</source>
      <translation>Context not found.</translation>
    </message>
    <message>
      <source>Ce contexte est déjà utilisé (règle de prix ou vente) : désactivez-le au lieu de le supprimer.</source>
      <translation>This context is already used (price rule or sale): deactivate it instead of deleting it.</translation>
    </message>
    <message>
      <source>Le contexte de vente est introuvable.</source>
      <translation>The sales context was not found.</translation>
    </message>
    <message>
      <source>La cible est invalide.</source>
      <translation>The target is invalid.</translation>
    </message>
    <message>
      <source>Sélectionnez la sous-famille concernée.</source>
      <translation>Select the subfamily concerned.</translation>
    </message>
    <message>
      <source>La sous-famille est introuvable.</source>
      <translation>The subfamily was not found.</translation>
    </message>
    <message>
      <source>Le type de valeur est invalide.</source>
      <translation>The value type is invalid.</translation>
    </message>
    <message>
      <source>La valeur doit être un nombre positif ou nul.</source>
      <translation>The value must be a positive number or zero.</translation>
    </message>
    <message>
      <source>Un pourcentage ne peut pas dépasser 1000.</source>
      <translation>A percentage cannot exceed 1000.</translation>
    </message>
    <message>
      <source>Surcharge introuvable.</source>
      <translation>Surcharge not found.</translation>
    </message>
    <message>
      <source>Règle de prix introuvable.</source>
      <translation>Price rule not found.</translation>
    </message>
    <message>
      <source>Le prix doit être un nombre positif ou nul.</source>
      <translation>The price must be a positive number or zero.</translation>
    </message>
    <message>
      <source>Nom d'imprimante invalide.</source>
      <translation>Invalid printer name.</translation>
    </message>
    <message>
      <source>Aucune imprimante de tiroir-caisse n'est configurée sur ce poste.</source>
      <translation>No cash drawer printer is configured on this workstation.</translation>
    </message>
    <message>
      <source>Caisse centrale introuvable.</source>
      <translation>Central cash not found.</translation>
    </message>
    <message>
      <source>L'utilisateur sélectionné est invalide.</source>
      <translation>The selected user is invalid.</translation>
    </message>
    <message>
      <source>Un guichet n'a pas d'initialisation.</source>
      <translation>A counter has no initialization.</translation>
    </message>
    <message>
      <source>Le motif est trop long (500 caractères maximum).</source>
      <translation>The reason is too long (500 characters maximum).</translation>
    </message>
    <message>
      <source>Coffre-fort introuvable.</source>
      <translation>Safe not found.</translation>
    </message>
    <message>
      <source>La caisse centrale de rattachement est obligatoire.</source>
      <translation>The parent central cash is required.</translation>
    </message>
    <message>
      <source>La caisse centrale sélectionnée est invalide.</source>
      <translation>The selected central cash is invalid.</translation>
    </message>
    <message>
      <source>Le magasin sélectionné est invalide.</source>
      <translation>The selected store is invalid.</translation>
    </message>
    <message>
      <source>Le coffre principal sélectionné est invalide.</source>
      <translation>The selected main safe is invalid.</translation>
    </message>
    <message>
      <source>Impossible : l'élément choisi comme parent est déjà lui-même un sous-coffre/sous-guichet (profondeur limitée à un niveau).</source>
      <translation>Not possible: the item chosen as parent is itself already a sub-safe/sub-counter (depth limited to one level).</translation>
    </message>
    <message>
      <source>Le groupe validateur est invalide.</source>
      <translation>The approver group is invalid.</translation>
    </message>
    <message>
      <source>Impossible de changer la caisse centrale de rattachement : le solde de ce coffre n'est pas nul. Restituez d'abord les fonds.</source>
      <translation>Cannot change the parent central cash: the balance of this safe is not zero. Return the funds first.</translation>
    </message>
    <message>
      <source>Impossible de supprimer ce coffre-fort : son solde n'est pas nul.</source>
      <translation>Cannot delete this safe: its balance is not zero.</translation>
    </message>
    <message>
      <source>Impossible de supprimer ce coffre-fort : il possède encore des guichets.</source>
      <translation>Cannot delete this safe: it still has counters.</translation>
    </message>
    <message>
      <source>Guichet introuvable.</source>
      <translation>Counter not found.</translation>
    </message>
    <message>
      <source>Seul le responsable de ce guichet (ou un gestionnaire) peut effectuer cette action.</source>
      <translation>Only the manager of this counter (or an administrator) can perform this action.</translation>
    </message>
    <message>
      <source>Le responsable est obligatoire.</source>
      <translation>The manager is required.</translation>
    </message>
    <message>
      <source>Le guichet principal sélectionné est invalide.</source>
      <translation>The selected main counter is invalid.</translation>
    </message>
    <message>
      <source>Le guichet principal choisi doit appartenir au même coffre-fort.</source>
      <translation>The chosen main counter must belong to the same safe.</translation>
    </message>
    <message>
      <source>L'ouverture d'une session guichet exige désormais de confirmer le montant physiquement compté.</source>
      <translation>Opening a counter session now requires confirming the amount physically counted.</translation>
    </message>
    <message>
      <source>Ce guichet a une session ouverte : utilisez l'écran de fermeture (comptage) pour la clôturer.</source>
      <translation>This counter has an open session: use the closing screen (count) to close it.</translation>
    </message>
    <message>
      <source>Impossible de supprimer ce guichet : son solde n'est pas nul.</source>
      <translation>Cannot delete this counter: its balance is not zero.</translation>
    </message>
    <message>
      <source>Ce guichet n'appartient pas à ce coffre-fort.</source>
      <translation>This counter does not belong to this safe.</translation>
    </message>
    <message>
      <source>Le sens est invalide.</source>
      <translation>The direction is invalid.</translation>
    </message>
    <message>
      <source>La pièce justificative est trop longue.</source>
      <translation>The supporting document is too long.</translation>
    </message>
    <message>
      <source>La catégorie sélectionnée est invalide.</source>
      <translation>The selected category is invalid.</translation>
    </message>
    <message>
      <source>Le montant doit être supérieur ou égal à 0.01.</source>
      <translation>The amount must be greater than or equal to 0.01.</translation>
    </message>
    <message>
      <source>La source et la destination doivent être différentes.</source>
      <translation>The source and the destination must be different.</translation>
    </message>
    <message>
      <source>Le sens du transfert est invalide.</source>
      <translation>The transfer direction is invalid.</translation>
    </message>
    <message>
      <source>Une des caisses sélectionnées est introuvable.</source>
      <translation>One of the selected cash desks was not found.</translation>
    </message>
    <message>
      <source>La session de caisse sélectionnée est introuvable.</source>
      <translation>The selected till session was not found.</translation>
    </message>
    <message>
      <source>Transfert introuvable.</source>
      <translation>Transfer not found.</translation>
    </message>
    <message>
      <source>Cette demande de transfert a déjà été traitée.</source>
      <translation>This transfer request has already been processed.</translation>
    </message>
    <message>
      <source>Ce transfert n'est plus en transit.</source>
      <translation>This transfer is no longer in transit.</translation>
    </message>
    <message>
      <source>Le commentaire doit contenir au moins 5 caractères.</source>
      <translation>The comment must contain at least 5 characters.</translation>
    </message>
    <message>
      <source>Ce guichet a déjà une session ouverte.</source>
      <translation>This counter already has an open session.</translation>
    </message>
    <message>
      <source>Ce guichet n'a pas de session ouverte.</source>
      <translation>This counter has no open session.</translation>
    </message>
    <message>
      <source>La politique de ce guichet impose un retour intégral : le montant retourné doit être égal au solde compté.</source>
      <translation>The policy of this counter requires a full return: the amount returned must equal the counted balance.</translation>
    </message>
    <message>
      <source>Ce point n'est plus en attente de validation.</source>
      <translation>This count is no longer awaiting approval.</translation>
    </message>
    <message>
      <source>Seul le responsable du coffre, un membre du groupe validateur désigné, ou le responsable de la caisse centrale peut valider ce point.</source>
      <translation>Only the safe manager, a member of the designated approver group, or the central cash manager can approve this count.</translation>
    </message>
    <message>
      <source>Cette session n'est pas encore fermée.</source>
      <translation>This session is not closed yet.</translation>
    </message>
    <message>
      <source>Compte bancaire introuvable.</source>
      <translation>Bank account not found.</translation>
    </message>
    <message>
      <source>Un texte est trop long (255 caractères maximum).</source>
      <translation>A text is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>Le numéro de compte ou l'IBAN est trop long (100 caractères maximum).</source>
      <translation>The account number or IBAN is too long (100 characters maximum).</translation>
    </message>
    <message>
      <source>Le code SWIFT est trop long (20 caractères maximum).</source>
      <translation>The SWIFT code is too long (20 characters maximum).</translation>
    </message>
    <message>
      <source>La devise est trop longue (10 caractères maximum).</source>
      <translation>The currency is too long (10 characters maximum).</translation>
    </message>
    <message>
      <source>Ce code de compte est déjà utilisé.</source>
      <translation>This account code is already used.</translation>
    </message>
    <message>
      <source>Impossible de supprimer ce compte : son solde n'est pas nul.</source>
      <translation>Cannot delete this account: its balance is not zero.</translation>
    </message>
    <message>
      <source>Impossible de supprimer ce compte : des mouvements y sont déjà enregistrés.</source>
      <translation>Cannot delete this account: movements are already recorded on it.</translation>
    </message>
    <message>
      <source>Le coffre source est obligatoire.</source>
      <translation>The source safe is required.</translation>
    </message>
    <message>
      <source>Le coffre destinataire est obligatoire.</source>
      <translation>The destination safe is required.</translation>
    </message>
    <message>
      <source>Le type de transfert est invalide.</source>
      <translation>The transfer type is invalid.</translation>
    </message>
    <message>
      <source>Impossible de supprimer cette catégorie : elle est utilisée par au moins un mouvement de trésorerie.</source>
      <translation>Cannot delete this category: it is used by at least one treasury movement.</translation>
    </message>
    <message>
      <source>Solde insuffisant pour effectuer cette opération.</source>
      <translation>Insufficient balance for this operation.</translation>
    </message>
    <message>
      <source>Ce guichet a un point en attente de validation : aucune opération n'est possible tant que la décision hiérarchique n'est pas prise.</source>
      <translation>This counter has a count awaiting approval: no operation is possible until management has decided.</translation>
    </message>
    <message>
      <source>Mouvement introuvable.</source>
      <translation>Movement not found.</translation>
    </message>
    <message>
      <source>Ce mouvement a déjà été annulé.</source>
      <translation>This movement has already been cancelled.</translation>
    </message>
    <message>
      <source>Ce mouvement n'est rattaché à aucune caisse.</source>
      <translation>This movement is not attached to any cash desk.</translation>
    </message>
    <message>
      <source>Caisse introuvable pour ce mouvement.</source>
      <translation>Cash desk not found for this movement.</translation>
    </message>
    <message>
      <source>Période invalide (AAAA-MM-JJ).</source>
      <translation>Invalid period (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>La fin de période doit être postérieure au début.</source>
      <translation>The end of the period must be after its start.</translation>
    </message>
    <message>
      <source>Cette déclaration ne peut pas être déclarée.</source>
      <translation>This return cannot be declared.</translation>
    </message>
    <message>
      <source>Cette déclaration ne peut pas être marquée comme payée.</source>
      <translation>This return cannot be marked as paid.</translation>
    </message>
    <message>
      <source>La TVA nette est nulle ou négative (crédit de TVA) : il n'y a rien à payer.</source>
      <translation>The net VAT is zero or negative (VAT credit): there is nothing to pay.</translation>
    </message>
    <message>
      <source>Cette déclaration TVA a déjà été comptabilisée.</source>
      <translation>This VAT return has already been posted.</translation>
    </message>
    <message>
      <source>L'identifiant est obligatoire.</source>
      <translation>The username is required.</translation>
    </message>
    <message>
      <source>Le prénom est obligatoire.</source>
      <translation>The first name is required.</translation>
    </message>
    <message>
      <source>Le mot de passe doit contenir au moins 4 caractères.</source>
      <translation>The password must contain at least 4 characters.</translation>
    </message>
    <message>
      <source>Cet identifiant est déjà utilisé.</source>
      <translation>This username is already used.</translation>
    </message>
    <message>
      <source>Cet e-mail est déjà utilisé.</source>
      <translation>This e-mail is already used.</translation>
    </message>
    <message>
      <source>Le groupe choisi est invalide.</source>
      <translation>The chosen group is invalid.</translation>
    </message>
    <message>
      <source>Seul un administrateur système peut attribuer ce groupe.</source>
      <translation>Only a system administrator can assign this group.</translation>
    </message>
    <message>
      <source>Seul un administrateur système peut modifier ce compte.</source>
      <translation>Only a system administrator can change this account.</translation>
    </message>
    <message>
      <source>Vous ne pouvez pas désactiver votre propre compte.</source>
      <translation>You cannot deactivate your own account.</translation>
    </message>
    <message>
      <source>Vous ne pouvez pas supprimer votre propre compte.</source>
      <translation>You cannot delete your own account.</translation>
    </message>
    <message>
      <source>Impossible de supprimer cet utilisateur : il a un historique d'activités.</source>
      <translation>Cannot delete this user: they have an activity history.</translation>
    </message>
    <message>
      <source>La confirmation ne correspond pas.</source>
      <translation>The confirmation does not match.</translation>
    </message>
    <message>
      <source>Le téléphone est trop long.</source>
      <translation>The phone number is too long.</translation>
    </message>
    <message>
      <source>Vente non trouvée.</source>
      <translation>Sale not found.</translation>
    </message>
    <message>
      <source>Cette vente est déjà annulée.</source>
      <translation>This sale is already cancelled.</translation>
    </message>
    <message>
      <source>Aucun détail trouvé pour cette vente.</source>
      <translation>No details found for this sale.</translation>
    </message>
    <message>
      <source>Vente directe introuvable</source>
      <translation>Direct sale not found</translation>
    </message>
    <message>
      <source>Le nom du client est trop long (255 caractères maximum).</source>
      <translation>The customer name is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>La quantité doit être d'au moins 1.</source>
      <translation>The quantity must be at least 1.</translation>
    </message>
    <message>
      <source>La remise doit être comprise entre 0 et 100 %.</source>
      <translation>The discount must be between 0 and 100 %.</translation>
    </message>
    <message>
      <source>Aucune donnée reçue pour la mise à jour.</source>
      <translation>No data received for the update.</translation>
    </message>
    <message>
      <source>Article introuvable dans cette vente.</source>
      <translation>Item not found in this sale.</translation>
    </message>
    <message>
      <source>Impossible de valider une vente sans article.</source>
      <translation>Cannot validate a sale without items.</translation>
    </message>
    <message>
      <source>Seule une vente validée peut être annulée ; supprimez plutôt une vente non validée.</source>
      <translation>Only a validated sale can be cancelled; delete a sale that is not validated instead.</translation>
    </message>
    <message>
      <source>Les précommandes sont désactivées pour la vente directe.</source>
      <translation>Pre-orders are disabled for direct sales.</translation>
    </message>
    <message>
      <source>Cette vente est déjà validée ou introuvable.</source>
      <translation>This sale is already validated or was not found.</translation>
    </message>
    <message>
      <source>Impossible de générer un code de précommande unique.</source>
      <translation>Cannot generate a unique pre-order code.</translation>
    </message>
    <message>
      <source>Aucune vente en cours trouvée !</source>
      <translation>No sale in progress found!</translation>
    </message>
    <message>
      <source>Montant invalide !</source>
      <translation>Invalid amount!</translation>
    </message>
    <message>
      <source>Le montant ne peut pas être négatif !</source>
      <translation>The amount cannot be negative!</translation>
    </message>
    <message>
      <source>Montant trop élevé !</source>
      <translation>Amount too high!</translation>
    </message>
    <message>
      <source>Format invalide (2 décimales max)</source>
      <translation>Invalid format (2 decimals max)</translation>
    </message>
    <message>
      <source>Le montant saisi est inférieur au total !</source>
      <translation>The amount entered is lower than the total!</translation>
    </message>
    <message>
      <source>Aucune session active</source>
      <translation>No active session</translation>
    </message>
    <message>
      <source>La session n'est pas verrouillée</source>
      <translation>The session is not locked</translation>
    </message>
    <message>
      <source>Mot de passe incorrect</source>
      <translation>Incorrect password</translation>
    </message>
    <message>
      <source>Session verrouillée : action bloquée. Déverrouillez-la d'abord.</source>
      <translation>Session locked: action blocked. Unlock it first.</translation>
    </message>
    <message>
      <source>La date du versement est obligatoire.</source>
      <translation>The deposit date is required.</translation>
    </message>
    <message>
      <source>La date du versement n'est pas valide.</source>
      <translation>The deposit date is not valid.</translation>
    </message>
    <message>
      <source>Le vendeur est obligatoire.</source>
      <translation>The seller is required.</translation>
    </message>
    <message>
      <source>Le montant est obligatoire.</source>
      <translation>The amount is required.</translation>
    </message>
    <message>
      <source>Sélectionnez le coffre-fort ou le guichet qui reçoit ce versement.</source>
      <translation>Select the safe or the counter receiving this deposit.</translation>
    </message>
    <message>
      <source>Le vendeur sélectionné est invalide.</source>
      <translation>The selected seller is invalid.</translation>
    </message>
    <message>
      <source>Sélectionnez un client pour une vente à crédit.</source>
      <translation>Select a customer for a credit sale.</translation>
    </message>
    <message>
      <source>Le fichier dépasse 20 Mo.</source>
      <translation>The file exceeds 20 MB.</translation>
    </message>
    <message>
      <source>Montant du fond de caisse invalide.</source>
      <translation>Invalid cash float amount.</translation>
    </message>
    <message>
      <source>Nombre invalide.</source>
      <translation>Invalid number.</translation>
    </message>
    <message>
      <source>Démarques</source>
      <translation>Write-offs</translation>
    </message>
    <message>
      <source>Péremptions</source>
      <translation>Expiries</translation>
    </message>
    <message>
      <source>Démarques et péremptions</source>
      <translation>Write-offs and expiries</translation>
    </message>
    <message>
      <source>Périmés</source>
      <translation>Expired</translation>
    </message>
    <message>
      <source>Bientôt (30 j)</source>
      <translation>Soon (30 d)</translation>
    </message>
    <message>
      <source>Aucune démarque.</source>
      <translation>No write-offs.</translation>
    </message>
    <message>
      <source>Aucun lot concerné.</source>
      <translation>No lots concerned.</translation>
    </message>
    <message>
      <source>Choisissez un produit.</source>
      <translation>Choose a product.</translation>
    </message>
    <message>
      <source>Qté à retirer</source>
      <translation>Qty to remove</translation>
    </message>
    <message>
      <source>Scanner un code-barre ou taper le libellé...</source>
      <translation>Scan a barcode or type the label...</translation>
    </message>
    <message>
      <source>Tous les motifs</source>
      <translation>All reasons</translation>
    </message>
    <message>
      <source>Rechercher par produit, code-barre, motif...</source>
      <translation>Search by product, barcode, reason...</translation>
    </message>
    <message>
      <source>Aucun droit d'accès à ce module.</source>
      <translation>No access to this module.</translation>
    </message>
    <message>
      <source>Défaillant</source>
      <translation>Defective</translation>
    </message>
    <message>
      <source>Périmé</source>
      <translation>Expired</translation>
    </message>
    <message>
      <source>Casse</source>
      <translation>Breakage</translation>
    </message>
    <message>
      <source>Vol</source>
      <translation>Theft</translation>
    </message>
    <message>
      <source>Faible Rotation</source>
      <translation>Slow moving</translation>
    </message>
    <message>
      <source>Transfert Stock</source>
      <translation>Stock transfer</translation>
    </message>
    <message>
      <source>Erreur BL</source>
      <translation>Delivery note error</translation>
    </message>
    <message>
      <source>Fidélité</source>
      <translation>Loyalty</translation>
    </message>
    <message>
      <source>Programme de fidélité</source>
      <translation>Loyalty programme</translation>
    </message>
    <message>
      <source>Paramètres du programme</source>
      <translation>Programme settings</translation>
    </message>
    <message>
      <source>Comment les clients gagnent-ils des points ?</source>
      <translation>How do customers earn points?</translation>
    </message>
    <message>
      <source>Programme actif</source>
      <translation>Programme active</translation>
    </message>
    <message>
      <source>Si désactivé, aucun point n'est attribué sur les nouvelles ventes.</source>
      <translation>When disabled, no points are awarded on new sales.</translation>
    </message>
    <message>
      <source>Mode de gain des points</source>
      <translation>Points earning mode</translation>
    </message>
    <message>
      <source>Points fixes par vente</source>
      <translation>Fixed points per sale</translation>
    </message>
    <message>
      <source>Points proportionnels au montant dépensé</source>
      <translation>Points proportional to the amount spent</translation>
    </message>
    <message>
      <source>Points par vente validée</source>
      <translation>Points per validated sale</translation>
    </message>
    <message>
      <source>Montant dépensé pour gagner 1 point</source>
      <translation>Amount spent to earn 1 point</translation>
    </message>
    <message>
      <source>Paliers de fidélité</source>
      <translation>Loyalty tiers</translation>
    </message>
    <message>
      <source>Récompenses débloquées automatiquement selon les points cumulés</source>
      <translation>Rewards unlocked automatically according to accumulated points</translation>
    </message>
    <message>
      <source>Nouveau palier</source>
      <translation>New tier</translation>
    </message>
    <message>
      <source>Modifier le palier</source>
      <translation>Edit the tier</translation>
    </message>
    <message>
      <source>Seuil (points)</source>
      <translation>Threshold (points)</translation>
    </message>
    <message>
      <source>Type de récompense</source>
      <translation>Reward type</translation>
    </message>
    <message>
      <source>Choisir un produit...</source>
      <translation>Choose a product...</translation>
    </message>
    <message>
      <source>Aucun palier de fidélité configuré.</source>
      <translation>No loyalty tier configured.</translation>
    </message>
    <message>
      <source>Solde de points</source>
      <translation>Points balance</translation>
    </message>
    <message>
      <source>Récompenses disponibles</source>
      <translation>Available rewards</translation>
    </message>
    <message>
      <source>Récompenses utilisées</source>
      <translation>Used rewards</translation>
    </message>
    <message>
      <source>Aucune récompense pour le moment.</source>
      <translation>No rewards yet.</translation>
    </message>
    <message>
      <source>Historique des points</source>
      <translation>Points history</translation>
    </message>
    <message>
      <source>Aucun mouvement de points enregistré.</source>
      <translation>No points movement recorded.</translation>
    </message>
    <message>
      <source>Obtenue le</source>
      <translation>Obtained on</translation>
    </message>
    <message>
      <source>Utilisée le</source>
      <translation>Used on</translation>
    </message>
    <message>
      <source>Gain</source>
      <translation>Earned</translation>
    </message>
    <message>
      <source>Reprise (annulation)</source>
      <translation>Reversal (cancellation)</translation>
    </message>
    <message>
      <source>Réduction en pourcentage</source>
      <translation>Percentage discount</translation>
    </message>
    <message>
      <source>Réduction fixe</source>
      <translation>Fixed discount</translation>
    </message>
    <message>
      <source>Éligibilité tombola</source>
      <translation>Raffle eligibility</translation>
    </message>
    <message>
      <source>Familles</source>
      <translation>Families</translation>
    </message>
    <message>
      <source>Familles et unités</source>
      <translation>Families and units</translation>
    </message>
    <message>
      <source>Unités de mesure</source>
      <translation>Units of measure</translation>
    </message>
    <message>
      <source>Motifs d'annulation</source>
      <translation>Cancellation reasons</translation>
    </message>
    <message>
      <source>Nouvelle famille</source>
      <translation>New family</translation>
    </message>
    <message>
      <source>Libellé famille</source>
      <translation>Family label</translation>
    </message>
    <message>
      <source>Modifier la famille</source>
      <translation>Edit the family</translation>
    </message>
    <message>
      <source>Aucune famille.</source>
      <translation>No families.</translation>
    </message>
    <message>
      <source>Types de mesure</source>
      <translation>Measure types</translation>
    </message>
    <message>
      <source>Nouveau type de mesure</source>
      <translation>New measure type</translation>
    </message>
    <message>
      <source>Modifier le type de mesure</source>
      <translation>Edit the measure type</translation>
    </message>
    <message>
      <source>Nouvelle unité</source>
      <translation>New unit</translation>
    </message>
    <message>
      <source>Nouvelle unité de mesure</source>
      <translation>New unit of measure</translation>
    </message>
    <message>
      <source>Modifier l'unité de mesure</source>
      <translation>Edit the unit of measure</translation>
    </message>
    <message>
      <source>Type de mesure</source>
      <translation>Measure type</translation>
    </message>
    <message>
      <source>Unité de mesure</source>
      <translation>Unit of measure</translation>
    </message>
    <message>
      <source>Aucun type de mesure.</source>
      <translation>No measure types.</translation>
    </message>
    <message>
      <source>Aucune unité de mesure.</source>
      <translation>No units of measure.</translation>
    </message>
    <message>
      <source>Définir par défaut</source>
      <translation>Set as default</translation>
    </message>
    <message>
      <source>Désactiver</source>
      <translation>Deactivate</translation>
    </message>
    <message>
      <source>Activer</source>
      <translation>Activate</translation>
    </message>
    <message>
      <source>Nouveau motif</source>
      <translation>New reason</translation>
    </message>
    <message>
      <source>Nouveau motif d'annulation</source>
      <translation>New cancellation reason</translation>
    </message>
    <message>
      <source>Modifier le motif d'annulation</source>
      <translation>Edit the cancellation reason</translation>
    </message>
    <message>
      <source>Code technique (unique)</source>
      <translation>Technical code (unique)</translation>
    </message>
    <message>
      <source>Aucun motif d'annulation.</source>
      <translation>No cancellation reasons.</translation>
    </message>
    <message>
      <source>Créez d'abord un type de mesure.</source>
      <translation>Create a measure type first.</translation>
    </message>
    <message>
      <source>Journal d'audit</source>
      <translation>Audit log</translation>
    </message>
    <message>
      <source>Journal session</source>
      <translation>Session log</translation>
    </message>
    <message>
      <source>Module</source>
      <translation>Module</translation>
    </message>
    <message>
      <source>Action</source>
      <translation>Action</translation>
    </message>
    <message>
      <source>Purge automatique</source>
      <translation>Automatic purge</translation>
    </message>
    <message>
      <source>Conserver (jours)</source>
      <translation>Keep (days)</translation>
    </message>
    <message>
      <source>Purger maintenant</source>
      <translation>Purge now</translation>
    </message>
    <message>
      <source>Vider le journal</source>
      <translation>Clear the log</translation>
    </message>
    <message>
      <source>Aucune session enregistrée.</source>
      <translation>No sessions recorded.</translation>
    </message>
    <message>
      <source>Aucune entrée dans le journal d'audit.</source>
      <translation>No entries in the audit log.</translation>
    </message>
    <message>
      <source>Préparations</source>
      <translation>Preparations</translation>
    </message>
    <message>
      <source>Nouvelle préparation</source>
      <translation>New preparation</translation>
    </message>
    <message>
      <source>Plat / Menu</source>
      <translation>Dish / Menu</translation>
    </message>
    <message>
      <source>Quantité à préparer</source>
      <translation>Quantity to prepare</translation>
    </message>
    <message>
      <source>Temps de préparation (min)</source>
      <translation>Preparation time (min)</translation>
    </message>
    <message>
      <source>Validée</source>
      <translation>Validated</translation>
    </message>
    <message>
      <source>Clôturée</source>
      <translation>Closed</translation>
    </message>
    <message>
      <source>Annulée</source>
      <translation>Cancelled</translation>
    </message>
    <message>
      <source>Aucune préparation.</source>
      <translation>No preparations.</translation>
    </message>
    <message>
      <source>Clôturer la préparation</source>
      <translation>Close the preparation</translation>
    </message>
    <message>
      <source>Quantité vendue</source>
      <translation>Quantity sold</translation>
    </message>
    <message>
      <source>Quantité non vendue</source>
      <translation>Quantity not sold</translation>
    </message>
    <message>
      <source>Annuler la préparation</source>
      <translation>Cancel the preparation</translation>
    </message>
    <message>
      <source>Composant</source>
      <translation>Component</translation>
    </message>
    <message>
      <source>Par plat</source>
      <translation>Per dish</translation>
    </message>
    <message>
      <source>Stock avant</source>
      <translation>Stock before</translation>
    </message>
    <message>
      <source>Stock après</source>
      <translation>Stock after</translation>
    </message>
    <message>
      <source>Ajouter un composant</source>
      <translation>Add a component</translation>
    </message>
    <message>
      <source>Mandats</source>
      <translation>Mandates</translation>
    </message>
    <message>
      <source>Mandats d'inventaire</source>
      <translation>Inventory mandates</translation>
    </message>
    <message>
      <source>Historique des mandats</source>
      <translation>Mandate history</translation>
    </message>
    <message>
      <source>Copier le code</source>
      <translation>Copy the code</translation>
    </message>
    <message>
      <source>Tout sélectionner</source>
      <translation>Select all</translation>
    </message>
    <message>
      <source>Supprimer la sélection</source>
      <translation>Delete the selection</translation>
    </message>
    <message>
      <source>Carte de fidélité</source>
      <translation>Loyalty card</translation>
    </message>
    <message>
      <source>Cartes de fidélité</source>
      <translation>Loyalty cards</translation>
    </message>
    <message>
      <source>Imprimer la carte de fidélité</source>
      <translation>Print the loyalty card</translation>
    </message>
    <message>
      <source>À scanner en caisse</source>
      <translation>To be scanned at the till</translation>
    </message>
    <message>
      <source>Membre</source>
      <translation>Member</translation>
    </message>
    <message>
      <source>Merci de votre fidélité !</source>
      <translation>Thank you for your loyalty!</translation>
    </message>
    <message>
      <source>Imprimer le verso aussi</source>
      <translation>Print the back too</translation>
    </message>
    <message>
      <source>Étiquettes prix</source>
      <translation>Price labels</translation>
    </message>
    <message>
      <source>Afficher le code-barres</source>
      <translation>Show the barcode</translation>
    </message>
    <message>
      <source>Afficher le prix barré</source>
      <translation>Show the crossed-out price</translation>
    </message>
    <message>
      <source>Prix barré (vide = selon la réduction du produit)</source>
      <translation>Crossed-out price (empty = based on the product discount)</translation>
    </message>
    <message>
      <source>Texte complémentaire (badge)</source>
      <translation>Additional text (badge)</translation>
    </message>
    <message>
      <source>Nom ou code-barres</source>
      <translation>Name or barcode</translation>
    </message>
    <message>
      <source>Configurer</source>
      <translation>Configure</translation>
    </message>
    <message>
      <source>Tableau de bord décisionnel</source>
      <translation>Management dashboard</translation>
    </message>
    <message>
      <source>Vue consolidée : comptabilité, budgets, ressources humaines et projets.</source>
      <translation>Consolidated view: accounting, budgets, human resources and projects.</translation>
    </message>
    <message>
      <source>Comptabilité</source>
      <translation>Accounting</translation>
    </message>
    <message>
      <source>Résultat</source>
      <translation>Net result</translation>
    </message>
    <message>
      <source>Trésorerie</source>
      <translation>Treasury</translation>
    </message>
    <message>
      <source>TVA à payer</source>
      <translation>VAT payable</translation>
    </message>
    <message>
      <source>Créances clients</source>
      <translation>Customer receivables</translation>
    </message>
    <message>
      <source>Dettes fournisseurs</source>
      <translation>Supplier payables</translation>
    </message>
    <message>
      <source>Marge (%)</source>
      <translation>Margin (%)</translation>
    </message>
    <message>
      <source>Voir les budgets</source>
      <translation>View the budgets</translation>
    </message>
    <message>
      <source>Voir le module RH</source>
      <translation>View the HR module</translation>
    </message>
    <message>
      <source>Voir les projets</source>
      <translation>View the projects</translation>
    </message>
    <message>
      <source>Direction</source>
      <translation>Management</translation>
    </message>
    <message>
      <source>Ressources humaines</source>
      <translation>Human resources</translation>
    </message>
    <message>
      <source>Employés actifs</source>
      <translation>Active employees</translation>
    </message>
    <message>
      <source>Projets</source>
      <translation>Projects</translation>
    </message>
    <message>
      <source>Projets actifs</source>
      <translation>Active projects</translation>
    </message>
    <message>
      <source>Projets à risque</source>
      <translation>Projects at risk</translation>
    </message>
    <message>
      <source>Projets à risque financier</source>
      <translation>Projects at financial risk</translation>
    </message>
    <message>
      <source>Responsable</source>
      <translation>Manager</translation>
    </message>
    <message>
      <source>Commandes web</source>
      <translation>Web orders</translation>
    </message>
    <message>
      <source>Aucune commande web.</source>
      <translation>No web orders.</translation>
    </message>
    <message>
      <source>En attente</source>
      <translation>Pending</translation>
    </message>
    <message>
      <source>Confirmée</source>
      <translation>Confirmed</translation>
    </message>
    <message>
      <source>Compte existant</source>
      <translation>Existing account</translation>
    </message>
    <message>
      <source>Créer un compte</source>
      <translation>Create an account</translation>
    </message>
    <message>
      <source>Compte du plan comptable</source>
      <translation>Chart of accounts account</translation>
    </message>
    <message>
      <source>Numéro du nouveau compte</source>
      <translation>Number of the new account</translation>
    </message>
    <message>
      <source>Créer et affecter</source>
      <translation>Create and assign</translation>
    </message>
    <message>
      <source>Affecter</source>
      <translation>Assign</translation>
    </message>
    <message>
      <source>Utilisé par</source>
      <translation>Used by</translation>
    </message>
    <message>
      <source>Tous les comptes sont prêts.</source>
      <translation>All accounts are ready.</translation>
    </message>
    <message>
      <source>compte(s) à créer ou corriger</source>
      <translation>account(s) to create or fix</translation>
    </message>
    <message>
      <source>Créer les comptes manquants</source>
      <translation>Create the missing accounts</translation>
    </message>
    <message>
      <source>Ventes à recomptabiliser</source>
      <translation>Sales to post again</translation>
    </message>
    <message>
      <source>Tout recomptabiliser</source>
      <translation>Post all again</translation>
    </message>
    <message>
      <source>Recomptabiliser</source>
      <translation>Post again</translation>
    </message>
    <message>
      <source>Aucune vente en attente de comptabilisation.</source>
      <translation>No sale awaiting posting.</translation>
    </message>
    <message>
      <source>Non utilisé (aucun compte)</source>
      <translation>Not used (no account)</translation>
    </message>
    <message>
      <source>par défaut</source>
      <translation>default</translation>
    </message>
    <message>
      <source>compte désactivé</source>
      <translation>account disabled</translation>
    </message>
    <message>
      <source>n'existe pas dans le plan comptable</source>
      <translation>does not exist in the chart of accounts</translation>
    </message>
    <message>
      <source>Changer</source>
      <translation>Change</translation>
    </message>
    <message>
      <source>Créer / affecter</source>
      <translation>Create / assign</translation>
    </message>
    <message>
      <source>Achats et dépenses à comptabiliser</source>
      <translation>Purchases and expenses to post</translation>
    </message>
    <message>
      <source>Tout comptabiliser</source>
      <translation>Post all</translation>
    </message>
    <message>
      <source>Comptabiliser</source>
      <translation>Post</translation>
    </message>
    <message>
      <source>Aucune opération en attente de comptabilisation.</source>
      <translation>No operation awaiting posting.</translation>
    </message>
    <message>
      <source>Synchroniser la base de données</source>
      <translation>Synchronize the database</translation>
    </message>
    <message>
      <source>Synchronisation de la base de données</source>
      <translation>Database synchronization</translation>
    </message>
    <message>
      <source>Vérifier les mises à jour</source>
      <translation>Check for updates</translation>
    </message>
    <message>
      <source>Synchroniser maintenant</source>
      <translation>Synchronize now</translation>
    </message>
    <message>
      <source>Compte MySQL</source>
      <translation>MySQL account</translation>
    </message>
    <message>
      <source>La base de données est à jour.</source>
      <translation>The database is up to date.</translation>
    </message>
    <message>
      <source>mise(s) à jour en attente</source>
      <translation>update(s) pending</translation>
    </message>
    <message>
      <source>table(s)</source>
      <translation>table(s)</translation>
    </message>
    <message>
      <source>colonne(s)</source>
      <translation>column(s)</translation>
    </message>
    <message>
      <source>Version de référence</source>
      <translation>Reference version</translation>
    </message>
    <message>
      <source>autres</source>
      <translation>others</translation>
    </message>
    <message>
      <source>Faites une sauvegarde avant de continuer (menu Sauvegardes).</source>
      <translation>Make a backup before continuing (Backups menu).</translation>
    </message>
    <message>
      <source>Tout désélectionner</source>
      <translation>Deselect all</translation>
    </message>
    <message>
      <source>sélectionné(s)</source>
      <translation>selected</translation>
    </message>
    <message>
      <source>Rupture de stock</source>
      <translation>Out of stock</translation>
    </message>
    <message>
      <source>Stock négatif</source>
      <translation>Negative stock</translation>
    </message>
    <message>
      <source>Stock insuffisant</source>
      <translation>Insufficient stock</translation>
    </message>
    <message>
      <source>Rupture</source>
      <translation>Out of stock</translation>
    </message>
    <message>
      <source>insuffisant</source>
      <translation>insufficient</translation>
    </message>
    <message>
      <source>Commande</source>
      <translation>Order</translation>
    </message>
    <message>
      <source>Cuisine et service</source>
      <translation>Kitchen and service</translation>
    </message>
    <message>
      <source>Commandes clients</source>
      <translation>Customer orders</translation>
    </message>
    <message>
      <source>Devise d'affichage par défaut</source>
      <translation>Default display currency</translation>
    </message>
    <message>
      <source>Attention : le stock de certains composants est insuffisant pour préparer ce produit.</source>
      <translation>Warning: the stock of some components is insufficient to prepare this product.</translation>
    </message>
    <message>
      <source>Compte(s) à corriger</source>
      <translation>Account(s) to fix</translation>
    </message>
    <message>
      <source>Autorité de certification du serveur (fichier PEM, facultatif)</source>
      <translation>Server's certificate authority (PEM file, optional)</translation>
    </message>
    <message>
      <source>Empreinte SHA-1 du certificat du serveur (facultatif)</source>
      <translation>SHA-1 fingerprint of the server's certificate (optional)</translation>
    </message>
    <message>
      <source>Empreinte du certificat invalide : 40 chiffres hexadécimaux (SHA-1) attendus.</source>
      <translation>Invalid certificate fingerprint: 40 hexadecimal digits (SHA-1) expected.</translation>
    </message>
    <message>
      <source>Le mot de passe ne peut pas contenir de caractère nul.</source>
      <translation>The password cannot contain a null character.</translation>
    </message>
    <message>
      <source>Le chemin de mysqldump.exe est vide.</source>
      <translation>The mysqldump.exe path is empty.</translation>
    </message>
    <message>
      <source>Ce fichier n'est plus celui de la sauvegarde</source>
      <translation>This file is no longer the one backed up</translation>
    </message>
    <message>
      <source>Restaurer quand même ce contenu ? La base actuelle sera écrasée.</source>
      <translation>Restore this content anyway? The current database will be overwritten.</translation>
    </message>
    <message>
      <source>Restaurer quand même</source>
      <translation>Restore anyway</translation>
    </message>
    <message>
      <source>Enregistrement impossible de la configuration de ce poste.</source>
      <translation>This workstation's configuration could not be saved.</translation>
    </message>
    <message>
      <source>Dossier de stockage inutilisable : indiquez son chemin complet.</source>
      <translation>Unusable storage folder: enter its full path.</translation>
    </message>
    <message>
      <source>  (clôturé)</source>
      <translation>  (closed)</translation>
    </message>
    <message>
      <source>clôturé  •  CA </source>
      <translation>closed  •  revenue </translation>
    </message>
    <message>
      <source>  •  résultat </source>
      <translation>  •  result </translation>
    </message>
    <message>
      <source>ouvert</source>
      <translation>open</translation>
    </message>
    <message>
      <source>Débloquer </source>
      <translation>Unlock </translation>
    </message>
    <message>
      <source>Les écritures de ce mois pourront de nouveau être modifiées.</source>
      <translation>The entries of this month can be changed again.</translation>
    </message>
    <message>
      <source>Clôturer </source>
      <translation>Close </translation>
    </message>
    <message>
      <source>Plus aucune écriture ne pourra être datée de ce mois.</source>
      <translation>No entry can be dated in this month any more.</translation>
    </message>
    <message>
      <source>Chiffre d'affaires </source>
      <translation>Revenue </translation>
    </message>
    <message>
      <source>  •  achats </source>
      <translation>  •  purchases </translation>
    </message>
    <message>
      <source>Contrôle impossible : </source>
      <translation>Check failed: </translation>
    </message>
    <message>
      <source>Choisissez un compte.</source>
      <translation>Choose an account.</translation>
    </message>
    <message>
      <source>Exercice : </source>
      <translation>Fiscal year: </translation>
    </message>
    <message>
      <source>Exercice </source>
      <translation>Fiscal year </translation>
    </message>
    <message>
      <source>aucun ne couvre la date du jour</source>
      <translation>none covers today</translation>
    </message>
    <message>
      <source> ligne(s)  •  page </source>
      <translation> line(s)  •  page </translation>
    </message>
    <message>
      <source>Journal *</source>
      <translation>Journal *</translation>
    </message>
    <message>
      <source>Date : </source>
      <translation>Date: </translation>
    </message>
    <message>
      <source>Libellé *</source>
      <translation>Label *</translation>
    </message>
    <message>
      <source>Montant *</source>
      <translation>Amount *</translation>
    </message>
    <message>
      <source>Compte à débiter *</source>
      <translation>Account to debit *</translation>
    </message>
    <message>
      <source>Compte à créditer *</source>
      <translation>Account to credit *</translation>
    </message>
    <message>
      <source>Retirer la ligne</source>
      <translation>Remove the line</translation>
    </message>
    <message>
      <source> écriture(s)</source>
      <translation> entry line(s)</translation>
    </message>
    <message>
      <source>  •  clos</source>
      <translation>  •  closed</translation>
    </message>
    <message>
      <source>  (courant)</source>
      <translation>  (current)</translation>
    </message>
    <message>
      <source>Aucun exercice comptable.</source>
      <translation>No fiscal year.</translation>
    </message>
    <message>
      <source>Année (2000-2100)</source>
      <translation>Year (2000-2100)</translation>
    </message>
    <message>
      <source>Modifier </source>
      <translation>Edit </translation>
    </message>
    <message>
      <source>Réactiver </source>
      <translation>Reopen </translation>
    </message>
    <message>
      <source>Raison de la réactivation</source>
      <translation>Reason for reopening</translation>
    </message>
    <message>
      <source>Raison (facultatif)</source>
      <translation>Reason (optional)</translation>
    </message>
    <message>
      <source>Exercice modifié.</source>
      <translation>Fiscal year updated.</translation>
    </message>
    <message>
      <source>Exercice supprimé.</source>
      <translation>Fiscal year deleted.</translation>
    </message>
    <message>
      <source>Exercice réactivé.</source>
      <translation>Fiscal year reopened.</translation>
    </message>
    <message>
      <source>Classe </source>
      <translation>Class </translation>
    </message>
    <message>
      <source> compte(s)  •  page </source>
      <translation> account(s)  •  page </translation>
    </message>
    <message>
      <source>Modifier le compte </source>
      <translation>Edit account </translation>
    </message>
    <message>
      <source>Numéro de compte *</source>
      <translation>Account number *</translation>
    </message>
    <message>
      <source>Nature *</source>
      <translation>Type *</translation>
    </message>
    <message>
      <source>Catégorie *</source>
      <translation>Category *</translation>
    </message>
    <message>
      <source>Compte supprimé.</source>
      <translation>Account deleted.</translation>
    </message>
    <message>
      <source>Compte modifié.</source>
      <translation>Account updated.</translation>
    </message>
    <message>
      <source>Compte créé.</source>
      <translation>Account created.</translation>
    </message>
    <message>
      <source>Produits (ventes)</source>
      <translation>Revenue (sales)</translation>
    </message>
    <message>
      <source>Charges (achats)</source>
      <translation>Charges (purchases)</translation>
    </message>
    <message>
      <source> — du </source>
      <translation> — from </translation>
    </message>
    <message>
      <source> au </source>
      <translation> to </translation>
    </message>
    <message>
      <source> (clôturé)</source>
      <translation> (closed)</translation>
    </message>
    <message>
      <source>Aucun exercice comptable ne couvre la date du jour</source>
      <translation>No fiscal year covers today</translation>
    </message>
    <message>
      <source>Chiffre d'affaires</source>
      <translation>Revenue</translation>
    </message>
    <message>
      <source>Achats</source>
      <translation>Purchases</translation>
    </message>
    <message>
      <source>Marge </source>
      <translation>Margin </translation>
    </message>
    <message>
      <source>Valeur du stock</source>
      <translation>Stock value</translation>
    </message>
    <message>
      <source>Chiffre d'affaires des 6 derniers mois</source>
      <translation>Revenue of the last 6 months</translation>
    </message>
    <message>
      <source>Répartition charges / produits de l'exercice</source>
      <translation>Charges / revenue split of the fiscal year</translation>
    </message>
    <message>
      <source>  •  journal </source>
      <translation>  •  journal </translation>
    </message>
    <message>
      <source>  •  compte </source>
      <translation>  •  account </translation>
    </message>
    <message>
      <source>Page précédente</source>
      <translation>Previous page</translation>
    </message>
    <message>
      <source>Page suivante</source>
      <translation>Next page</translation>
    </message>
    <message>
      <source>Rôle comptable inconnu.</source>
      <translation>Unknown accounting role.</translation>
    </message>
    <message>
      <source>Opérations validées de l'exercice courant dont l'écriture comptable est absente (compte manquant au moment de la validation).</source>
      <translation>Validated operations of the current fiscal year without an accounting entry (account missing at validation time).</translation>
    </message>
    <message>
      <source>Aucun exercice ne couvre la date du jour : créez-en un.</source>
      <translation>No fiscal year covers today: create one.</translation>
    </message>
    <message>
      <source>Compte activé.</source>
      <translation>Account enabled.</translation>
    </message>
    <message>
      <source>Compte désactivé.</source>
      <translation>Account disabled.</translation>
    </message>
    <message>
      <source>Tableau de bord comptable</source>
      <translation>Accounting dashboard</translation>
    </message>
    <message>
      <source>Comptabilisation automatique des ventes désactivée : aucune écriture n'a été passée.</source>
      <translation>Automatic posting of sales is off: no entry was written.</translation>
    </message>
    <message>
      <source>Non spécifiée</source>
      <translation>Not specified</translation>
    </message>
    <message>
      <source>Achats et stock</source>
      <translation>Purchases and stock</translation>
    </message>
    <message>
      <source>Charges</source>
      <translation>Charges</translation>
    </message>
    <message>
      <source>Capitaux</source>
      <translation>Equity</translation>
    </message>
    <message>
      <source>Immobilisations</source>
      <translation>Fixed assets</translation>
    </message>
    <message>
      <source>Immobilier</source>
      <translation>Real estate</translation>
    </message>
    <message>
      <source>La période (AAAA-MM) est requise pour un élément non récurrent.</source>
      <translation>The period (YYYY-MM) is required for a non-recurring element.</translation>
    </message>
    <message>
      <source>Affectation enregistrée.</source>
      <translation>Assignment saved.</translation>
    </message>
    <message>
      <source>Affectation modifiée.</source>
      <translation>Assignment updated.</translation>
    </message>
    <message>
      <source>Affectation supprimée.</source>
      <translation>Assignment deleted.</translation>
    </message>
    <message>
      <source>Candidature enregistrée.</source>
      <translation>Application saved.</translation>
    </message>
    <message>
      <source>Document ajouté.</source>
      <translation>Document added.</translation>
    </message>
    <message>
      <source>Document supprimé.</source>
      <translation>Document deleted.</translation>
    </message>
    <message>
      <source>Département créé.</source>
      <translation>Department created.</translation>
    </message>
    <message>
      <source>Département mis à jour.</source>
      <translation>Department updated.</translation>
    </message>
    <message>
      <source>Employé restauré.</source>
      <translation>Employee restored.</translation>
    </message>
    <message>
      <source>Employé supprimé.</source>
      <translation>Employee deleted.</translation>
    </message>
    <message>
      <source>Entretien ajouté.</source>
      <translation>Interview added.</translation>
    </message>
    <message>
      <source>Formation créée.</source>
      <translation>Training created.</translation>
    </message>
    <message>
      <source>Formation modifiée.</source>
      <translation>Training updated.</translation>
    </message>
    <message>
      <source>Formation supprimée.</source>
      <translation>Training deleted.</translation>
    </message>
    <message>
      <source>Heures supplémentaires déclarées.</source>
      <translation>Overtime declared.</translation>
    </message>
    <message>
      <source>Heures supplémentaires modifiées.</source>
      <translation>Overtime updated.</translation>
    </message>
    <message>
      <source>Heures supplémentaires validées.</source>
      <translation>Overtime validated.</translation>
    </message>
    <message>
      <source>Ligne supprimée.</source>
      <translation>Line deleted.</translation>
    </message>
    <message>
      <source>Offre créée.</source>
      <translation>Offer created.</translation>
    </message>
    <message>
      <source>Offre mise à jour.</source>
      <translation>Offer updated.</translation>
    </message>
    <message>
      <source>Offre supprimée.</source>
      <translation>Offer deleted.</translation>
    </message>
    <message>
      <source>Participant ajouté.</source>
      <translation>Participant added.</translation>
    </message>
    <message>
      <source>Poste créé.</source>
      <translation>Position created.</translation>
    </message>
    <message>
      <source>Poste mis à jour.</source>
      <translation>Position updated.</translation>
    </message>
    <message>
      <source>Promotion enregistrée.</source>
      <translation>Promotion saved.</translation>
    </message>
    <message>
      <source>Promotion modifiée.</source>
      <translation>Promotion updated.</translation>
    </message>
    <message>
      <source>Promotion supprimée.</source>
      <translation>Promotion deleted.</translation>
    </message>
    <message>
      <source>Sanction enregistrée.</source>
      <translation>Sanction saved.</translation>
    </message>
    <message>
      <source>Sanction modifiée.</source>
      <translation>Sanction updated.</translation>
    </message>
    <message>
      <source>Sanction supprimée.</source>
      <translation>Sanction deleted.</translation>
    </message>
    <message>
      <source>Service créé.</source>
      <translation>Service created.</translation>
    </message>
    <message>
      <source>Service mis à jour.</source>
      <translation>Service updated.</translation>
    </message>
    <message>
      <source>Statut mis à jour.</source>
      <translation>Status updated.</translation>
    </message>
    <message>
      <source>Type d'équipement créé.</source>
      <translation>Equipment type created.</translation>
    </message>
    <message>
      <source>Type de sanction créé.</source>
      <translation>Sanction type created.</translation>
    </message>
    <message>
      <source>Valeurs par défaut mises à jour.</source>
      <translation>Default values updated.</translation>
    </message>
    <message>
      <source>Équipement ajouté.</source>
      <translation>Equipment added.</translation>
    </message>
    <message>
      <source>Équipement modifié.</source>
      <translation>Equipment updated.</translation>
    </message>
    <message>
      <source>Équipement remis.</source>
      <translation>Equipment handed over.</translation>
    </message>
    <message>
      <source>Équipement retourné.</source>
      <translation>Equipment returned.</translation>
    </message>
    <message>
      <source>Équipement supprimé.</source>
      <translation>Equipment deleted.</translation>
    </message>
    <message>
      <source>Évaluation créée.</source>
      <translation>Evaluation created.</translation>
    </message>
    <message>
      <source>Évaluation finalisée.</source>
      <translation>Evaluation finalised.</translation>
    </message>
    <message>
      <source>Évaluation mise à jour.</source>
      <translation>Evaluation updated.</translation>
    </message>
    <message>
      <source>Évaluation supprimée.</source>
      <translation>Evaluation deleted.</translation>
    </message>
    <message>
      <source>Employé mis à jour.</source>
      <translation>Employee updated.</translation>
    </message>
    <message>
      <source>Ce matricule est déjà utilisé.</source>
      <translation>This staff number is already used.</translation>
    </message>
    <message>
      <source>Cette adresse e-mail est déjà utilisée par un autre employé.</source>
      <translation>This e-mail address is already used by another employee.</translation>
    </message>
    <message>
      <source>Cet utilisateur est déjà lié à un autre employé.</source>
      <translation>This user is already linked to another employee.</translation>
    </message>
    <message>
      <source>Prime validée.</source>
      <translation>Bonus validated.</translation>
    </message>
    <message>
      <source>Prime ajoutée.</source>
      <translation>Bonus added.</translation>
    </message>
    <message>
      <source>Prime modifiée.</source>
      <translation>Bonus updated.</translation>
    </message>
    <message>
      <source>Prime supprimée.</source>
      <translation>Bonus deleted.</translation>
    </message>
    <message>
      <source>Avantage ajoutée.</source>
      <translation>Benefit added.</translation>
    </message>
    <message>
      <source>Avantage modifiée.</source>
      <translation>Benefit updated.</translation>
    </message>
    <message>
      <source>Avantage validée.</source>
      <translation>Benefit validated.</translation>
    </message>
    <message>
      <source>Avantage supprimée.</source>
      <translation>Benefit deleted.</translation>
    </message>
    <message>
      <source>Retenue ajoutée.</source>
      <translation>Deduction added.</translation>
    </message>
    <message>
      <source>Retenue modifiée.</source>
      <translation>Deduction updated.</translation>
    </message>
    <message>
      <source>Retenue validée.</source>
      <translation>Deduction validated.</translation>
    </message>
    <message>
      <source>Retenue supprimée.</source>
      <translation>Deduction deleted.</translation>
    </message>
    <message>
      <source>Prime introuvable.</source>
      <translation>Bonus not found.</translation>
    </message>
    <message>
      <source>Avantage introuvable.</source>
      <translation>Benefit not found.</translation>
    </message>
    <message>
      <source>Retenue introuvable.</source>
      <translation>Deduction not found.</translation>
    </message>
    <message>
      <source>Type de prime créé.</source>
      <translation>Bonus type created.</translation>
    </message>
    <message>
      <source>Type de avantage créé.</source>
      <translation>Benefit type created.</translation>
    </message>
    <message>
      <source>Type de retenue créé.</source>
      <translation>Deduction type created.</translation>
    </message>
    <message>
      <source>Responsable introuvable.</source>
      <translation>Manager not found.</translation>
    </message>
    <message>
      <source>Société introuvable.</source>
      <translation>Company not found.</translation>
    </message>
    <message>
      <source>Magasin introuvable.</source>
      <translation>Store not found.</translation>
    </message>
    <message>
      <source>Devise introuvable.</source>
      <translation>Currency not found.</translation>
    </message>
    <message>
      <source>Droit « rh.dashboard » requis.</source>
      <translation>Right "rh.dashboard" required.</translation>
    </message>
    <message>
      <source>Droit « rh.rapports.view » requis.</source>
      <translation>Right "rh.rapports.view" required.</translation>
    </message>
    <message>
      <source>Modifier l'employé</source>
      <translation>Edit employee</translation>
    </message>
    <message>
      <source>Nouveau document</source>
      <translation>New document</translation>
    </message>
    <message>
      <source>Date d'expiration</source>
      <translation>Expiry date</translation>
    </message>
    <message>
      <source>Sans expiration</source>
      <translation>No expiry</translation>
    </message>
    <message>
      <source>Matricule (auto si vide)</source>
      <translation>Staff number (automatic when empty)</translation>
    </message>
    <message>
      <source>N° CNPS</source>
      <translation>CNPS number</translation>
    </message>
    <message>
      <source>Nom *</source>
      <translation>Last name *</translation>
    </message>
    <message>
      <source>Prénom *</source>
      <translation>First name *</translation>
    </message>
    <message>
      <source>Naissance (AAAA-MM-JJ)</source>
      <translation>Birth (YYYY-MM-DD)</translation>
    </message>
    <message>
      <source>Lieu de naissance</source>
      <translation>Place of birth</translation>
    </message>
    <message>
      <source>Nationalité</source>
      <translation>Nationality</translation>
    </message>
    <message>
      <source>Situation matrimoniale</source>
      <translation>Marital status</translation>
    </message>
    <message>
      <source>Nombre d'enfants</source>
      <translation>Number of children</translation>
    </message>
    <message>
      <source>Personne à prévenir</source>
      <translation>Person to notify</translation>
    </message>
    <message>
      <source>Contact d'urgence</source>
      <translation>Emergency contact</translation>
    </message>
    <message>
      <source>Fonction</source>
      <translation>Job title</translation>
    </message>
    <message>
      <source>Utilisateur Corvelle</source>
      <translation>Corvelle user</translation>
    </message>
    <message>
      <source>Embauche (AAAA-MM-JJ)</source>
      <translation>Hired (YYYY-MM-DD)</translation>
    </message>
    <message>
      <source>Départ (AAAA-MM-JJ)</source>
      <translation>Left (YYYY-MM-DD)</translation>
    </message>
    <message>
      <source>N° de compte</source>
      <translation>Account number</translation>
    </message>
    <message>
      <source>Mobile money</source>
      <translation>Mobile money</translation>
    </message>
    <message>
      <source>Devise de paie</source>
      <translation>Pay currency</translation>
    </message>
    <message>
      <source>La corbeille est vide.</source>
      <translation>The trash is empty.</translation>
    </message>
    <message>
      <source>Aucun employé.</source>
      <translation>No employees.</translation>
    </message>
    <message>
      <source>Départements</source>
      <translation>Departments</translation>
    </message>
    <message>
      <source>Postes</source>
      <translation>Positions</translation>
    </message>
    <message>
      <source>Nouveau département</source>
      <translation>New department</translation>
    </message>
    <message>
      <source>Modifier le département</source>
      <translation>Edit department</translation>
    </message>
    <message>
      <source>Département du service</source>
      <translation>Department of the service</translation>
    </message>
    <message>
      <source>Nouveau service</source>
      <translation>New service</translation>
    </message>
    <message>
      <source>Modifier le service</source>
      <translation>Edit service</translation>
    </message>
    <message>
      <source>Service du poste</source>
      <translation>Service of the position</translation>
    </message>
    <message>
      <source>Nouveau poste</source>
      <translation>New position</translation>
    </message>
    <message>
      <source>Modifier le poste</source>
      <translation>Edit position</translation>
    </message>
    <message>
      <source>Titre *</source>
      <translation>Title *</translation>
    </message>
    <message>
      <source>Missions</source>
      <translation>Missions</translation>
    </message>
    <message>
      <source>Compétences requises</source>
      <translation>Required skills</translation>
    </message>
    <message>
      <source>Conditions de travail</source>
      <translation>Working conditions</translation>
    </message>
    <message>
      <source>Modifier l'affectation</source>
      <translation>Edit assignment</translation>
    </message>
    <message>
      <source>Date d'effet</source>
      <translation>Effective date</translation>
    </message>
    <message>
      <source>Initiale</source>
      <translation>Initial</translation>
    </message>
    <message>
      <source>Mutation</source>
      <translation>Transfer</translation>
    </message>
    <message>
      <source>Changement de poste</source>
      <translation>Change of position</translation>
    </message>
    <message>
      <source>Modifier l'évaluation</source>
      <translation>Edit evaluation</translation>
    </message>
    <message>
      <source>Date d'évaluation</source>
      <translation>Evaluation date</translation>
    </message>
    <message>
      <source>Notes par défaut (0 à 5)</source>
      <translation>Default marks (0 to 5)</translation>
    </message>
    <message>
      <source>Discipline</source>
      <translation>Discipline</translation>
    </message>
    <message>
      <source>Ponctualité</source>
      <translation>Punctuality</translation>
    </message>
    <message>
      <source>Performance</source>
      <translation>Performance</translation>
    </message>
    <message>
      <source>Objectifs</source>
      <translation>Objectives</translation>
    </message>
    <message>
      <source>Comportement</source>
      <translation>Behaviour</translation>
    </message>
    <message>
      <source>Discipline (0 à 5)</source>
      <translation>Discipline (0 to 5)</translation>
    </message>
    <message>
      <source>Ponctualité (0 à 5)</source>
      <translation>Punctuality (0 to 5)</translation>
    </message>
    <message>
      <source>Performance (0 à 5)</source>
      <translation>Performance (0 to 5)</translation>
    </message>
    <message>
      <source>Objectifs (0 à 5)</source>
      <translation>Objectives (0 to 5)</translation>
    </message>
    <message>
      <source>Comportement (0 à 5)</source>
      <translation>Behaviour (0 to 5)</translation>
    </message>
    <message>
      <source>Modifier la sanction</source>
      <translation>Edit sanction</translation>
    </message>
    <message>
      <source>Type de sanction</source>
      <translation>Sanction type</translation>
    </message>
    <message>
      <source>Durée (jours)</source>
      <translation>Duration (days)</translation>
    </message>
    <message>
      <source>Nouveau type de sanction</source>
      <translation>New sanction type</translation>
    </message>
    <message>
      <source>Modifier la promotion</source>
      <translation>Edit promotion</translation>
    </message>
    <message>
      <source>Nouveau salaire</source>
      <translation>New salary</translation>
    </message>
    <message>
      <source>Modifier la formation</source>
      <translation>Edit training</translation>
    </message>
    <message>
      <source>Formateur</source>
      <translation>Trainer</translation>
    </message>
    <message>
      <source>Lieu</source>
      <translation>Place</translation>
    </message>
    <message>
      <source>Inscrit</source>
      <translation>Enrolled</translation>
    </message>
    <message>
      <source>Présent</source>
      <translation>Present</translation>
    </message>
    <message>
      <source>Certifié</source>
      <translation>Certified</translation>
    </message>
    <message>
      <source>Modifier l'équipement</source>
      <translation>Edit equipment</translation>
    </message>
    <message>
      <source>Nouveau type d'équipement</source>
      <translation>New equipment type</translation>
    </message>
    <message>
      <source>Retour prévu</source>
      <translation>Expected return</translation>
    </message>
    <message>
      <source>État au retour</source>
      <translation>Condition on return</translation>
    </message>
    <message>
      <source>Numéro de série</source>
      <translation>Serial number</translation>
    </message>
    <message>
      <source>Date d'achat</source>
      <translation>Purchase date</translation>
    </message>
    <message>
      <source>Disponible</source>
      <translation>Available</translation>
    </message>
    <message>
      <source>Affecté</source>
      <translation>Assigned</translation>
    </message>
    <message>
      <source>En réparation</source>
      <translation>Under repair</translation>
    </message>
    <message>
      <source>Perdu</source>
      <translation>Lost</translation>
    </message>
    <message>
      <source>Hors service</source>
      <translation>Out of service</translation>
    </message>
    <message>
      <source>Déclarer des heures supplémentaires</source>
      <translation>Declare overtime</translation>
    </message>
    <message>
      <source>Modifier les heures</source>
      <translation>Edit hours</translation>
    </message>
    <message>
      <source>Nombre d'heures</source>
      <translation>Number of hours</translation>
    </message>
    <message>
      <source>Type (Normale / Nuit / Week-end / Jour férié)</source>
      <translation>Type (Normal / Night / Weekend / Public holiday)</translation>
    </message>
    <message>
      <source>Normale</source>
      <translation>Normal</translation>
    </message>
    <message>
      <source>Nuit</source>
      <translation>Night</translation>
    </message>
    <message>
      <source>Jour férié</source>
      <translation>Public holiday</translation>
    </message>
    <message>
      <source>Payée</source>
      <translation>Paid</translation>
    </message>
    <message>
      <source>Appliquée</source>
      <translation>Applied</translation>
    </message>
    <message>
      <source>Refusée</source>
      <translation>Refused</translation>
    </message>
    <message>
      <source>Nouvelle prime</source>
      <translation>New bonus</translation>
    </message>
    <message>
      <source>Nouvelle avantage</source>
      <translation>New benefit</translation>
    </message>
    <message>
      <source>Nouvelle retenue</source>
      <translation>New deduction</translation>
    </message>
    <message>
      <source>Modifier la prime</source>
      <translation>Edit bonus</translation>
    </message>
    <message>
      <source>Modifier la avantage</source>
      <translation>Edit benefit</translation>
    </message>
    <message>
      <source>Modifier la retenue</source>
      <translation>Edit deduction</translation>
    </message>
    <message>
      <source>Période (ex. 2026-03)</source>
      <translation>Period (e.g. 2026-03)</translation>
    </message>
    <message>
      <source>Récurrente (oui / non)</source>
      <translation>Recurring (yes / no)</translation>
    </message>
    <message>
      <source>Imposable (oui / non)</source>
      <translation>Taxable (yes / no)</translation>
    </message>
    <message>
      <source>Présents</source>
      <translation>Present</translation>
    </message>
    <message>
      <source>Absents</source>
      <translation>Absent</translation>
    </message>
    <message>
      <source>En congé</source>
      <translation>On leave</translation>
    </message>
    <message>
      <source>Nouveaux ce mois</source>
      <translation>New this month</translation>
    </message>
    <message>
      <source>Masse salariale du mois</source>
      <translation>Payroll of the month</translation>
    </message>
    <message>
      <source>ITS à payer</source>
      <translation>ITS to pay</translation>
    </message>
    <message>
      <source>Cotisations à payer</source>
      <translation>Contributions to pay</translation>
    </message>
    <message>
      <source>Heures sup. validées</source>
      <translation>Validated overtime</translation>
    </message>
    <message>
      <source>Taux d'absentéisme</source>
      <translation>Absenteeism rate</translation>
    </message>
    <message>
      <source>Heures prévues / réalisées</source>
      <translation>Planned / worked hours</translation>
    </message>
    <message>
      <source>Productivité des heures</source>
      <translation>Hours productivity</translation>
    </message>
    <message>
      <source>Tâches assignées terminées</source>
      <translation>Assigned tasks finished</translation>
    </message>
    <message>
      <source>Effectif actif</source>
      <translation>Active headcount</translation>
    </message>
    <message>
      <source>Ancienneté moyenne</source>
      <translation>Average seniority</translation>
    </message>
    <message>
      <source>Turnover</source>
      <translation>Turnover</translation>
    </message>
    <message>
      <source>Retards</source>
      <translation>Late arrivals</translation>
    </message>
    <message>
      <source>Jours de congé validés</source>
      <translation>Validated leave days</translation>
    </message>
    <message>
      <source>Coût des heures sup.</source>
      <translation>Overtime cost</translation>
    </message>
    <message>
      <source>Sans service</source>
      <translation>No service</translation>
    </message>
    <message>
      <source>Non renseigné</source>
      <translation>Not given</translation>
    </message>
    <message>
      <source>Modifier l'offre</source>
      <translation>Edit offer</translation>
    </message>
    <message>
      <source>Nouvelle candidature</source>
      <translation>New application</translation>
    </message>
    <message>
      <source>Date et heure</source>
      <translation>Date and time</translation>
    </message>
    <message>
      <source>Note (0 à 20)</source>
      <translation>Mark (0 to 20)</translation>
    </message>
    <message>
      <source>Nombre de postes</source>
      <translation>Number of positions</translation>
    </message>
    <message>
      <source>Publication</source>
      <translation>Publication</translation>
    </message>
    <message>
      <source>Clôture</source>
      <translation>Closing</translation>
    </message>
    <message>
      <source>Statut (brouillon / publiee / cloturee / pourvue)</source>
      <translation>Status (brouillon / publiee / cloturee / pourvue)</translation>
    </message>
    <message>
      <source>Statut (recu / classe / entretien / teste / valide / embauche / rejete)</source>
      <translation>Status (recu / classe / entretien / teste / valide / embauche / rejete)</translation>
    </message>
    <message>
      <source>Statut (inscrit / present / absent / certifie)</source>
      <translation>Status (inscrit / present / absent / certifie)</translation>
    </message>
    <message>
      <source>Type (initiale / mutation / changement_poste / promotion)</source>
      <translation>Type (initiale / mutation / changement_poste / promotion)</translation>
    </message>
    <message>
      <source>Type (cni / passeport / attestation / casier_judiciaire / diplome / cv / certificat_medical / permis / photo / autre)</source>
      <translation>Type (cni / passeport / attestation / casier_judiciaire / diplome / cv / certificat_medical / permis / photo / autre)</translation>
    </message>
    <message>
      <source>Brouillon</source>
      <translation>Draft</translation>
    </message>
    <message>
      <source>Publiée</source>
      <translation>Published</translation>
    </message>
    <message>
      <source>Pourvue</source>
      <translation>Filled</translation>
    </message>
    <message>
      <source>Classé</source>
      <translation>Shortlisted</translation>
    </message>
    <message>
      <source>Testé</source>
      <translation>Tested</translation>
    </message>
    <message>
      <source>Validé</source>
      <translation>Approved</translation>
    </message>
    <message>
      <source>Embauché</source>
      <translation>Hired</translation>
    </message>
    <message>
      <source>Rejeté</source>
      <translation>Rejected</translation>
    </message>
    <message>
      <source>Inactif</source>
      <translation>Inactive</translation>
    </message>
    <message>
      <source>Suspendu</source>
      <translation>Suspended</translation>
    </message>
    <message>
      <source>Parti</source>
      <translation>Left</translation>
    </message>
    <message>
      <source>Masculin</source>
      <translation>Male</translation>
    </message>
    <message>
      <source>Féminin</source>
      <translation>Female</translation>
    </message>
    <message>
      <source>Célibataire</source>
      <translation>Single</translation>
    </message>
    <message>
      <source>Marié(e)</source>
      <translation>Married</translation>
    </message>
    <message>
      <source>Divorcé(e)</source>
      <translation>Divorced</translation>
    </message>
    <message>
      <source>Veuf / veuve</source>
      <translation>Widowed</translation>
    </message>
    <message>
      <source>Séparé(e)</source>
      <translation>Separated</translation>
    </message>
    <message>
      <source>Union libre</source>
      <translation>Cohabiting</translation>
    </message>
    <message>
      <source>Pacsé(e)</source>
      <translation>Civil partnership</translation>
    </message>
    <message>
      <source>Employés, structure, contrats</source>
      <translation>Employees, structure, contracts</translation>
    </message>
    <message>
      <source>Mon espace RH</source>
      <translation>My HR space</translation>
    </message>
    <message>
      <source>Déclarations sociales</source>
      <translation>Social declarations</translation>
    </message>
    <message>
      <source>Caisse centrale initialisée avec succès.</source>
      <translation>Central cash initialised successfully.</translation>
    </message>
    <message>
      <source>Caisse centrale modifiée avec succès.</source>
      <translation>Central cash updated successfully.</translation>
    </message>
    <message>
      <source>Categorie modifiée avec succès !</source>
      <translation>Category updated successfully!</translation>
    </message>
    <message>
      <source>Categorie supprimée avec succès !</source>
      <translation>Category deleted successfully!</translation>
    </message>
    <message>
      <source>Nouvelle catégorie ajoutée avec succès !</source>
      <translation>New category added successfully!</translation>
    </message>
    <message>
      <source>Catégorie créée avec succès.</source>
      <translation>Category created successfully.</translation>
    </message>
    <message>
      <source>Catégorie modifiée avec succès.</source>
      <translation>Category updated successfully.</translation>
    </message>
    <message>
      <source>Catégorie supprimée avec succès.</source>
      <translation>Category deleted successfully.</translation>
    </message>
    <message>
      <source>Client anonyme</source>
      <translation>Anonymous customer</translation>
    </message>
    <message>
      <source>Coffre du guichet</source>
      <translation>Counter's safe</translation>
    </message>
    <message>
      <source>Coffre-fort activé.</source>
      <translation>Safe enabled.</translation>
    </message>
    <message>
      <source>Coffre-fort désactivé.</source>
      <translation>Safe disabled.</translation>
    </message>
    <message>
      <source>Coffre-fort approvisionné avec succès.</source>
      <translation>Safe supplied successfully.</translation>
    </message>
    <message>
      <source>Coffre-fort créé avec succès.</source>
      <translation>Safe created successfully.</translation>
    </message>
    <message>
      <source>Coffre-fort initialisé avec succès.</source>
      <translation>Safe initialised successfully.</translation>
    </message>
    <message>
      <source>Coffre-fort supprimé avec succès.</source>
      <translation>Safe deleted successfully.</translation>
    </message>
    <message>
      <source>Comptage enregistré, en attente de validation par un responsable habilité.</source>
      <translation>Count recorded, awaiting validation by an authorised manager.</translation>
    </message>
    <message>
      <source>Compte bancaire créé avec succès.</source>
      <translation>Bank account created successfully.</translation>
    </message>
    <message>
      <source>Compte bancaire initialisé avec succès.</source>
      <translation>Bank account initialised successfully.</translation>
    </message>
    <message>
      <source>Compte bancaire modifié avec succès.</source>
      <translation>Bank account updated successfully.</translation>
    </message>
    <message>
      <source>Compte bancaire supprimé avec succès.</source>
      <translation>Bank account deleted successfully.</translation>
    </message>
    <message>
      <source>Demande de transfert enregistrée, en attente de validation.</source>
      <translation>Transfer request recorded, awaiting validation.</translation>
    </message>
    <message>
      <source>Demande enregistrée, en attente de validation.</source>
      <translation>Request recorded, awaiting validation.</translation>
    </message>
    <message>
      <source>Dépense ajoutée avec succès !</source>
      <translation>Expense added successfully!</translation>
    </message>
    <message>
      <source>Dépense supprimée avec succès !</source>
      <translation>Expense deleted successfully!</translation>
    </message>
    <message>
      <source>En transit</source>
      <translation>In transit</translation>
    </message>
    <message>
      <source>Fournisseur inconnu</source>
      <translation>Unknown supplier</translation>
    </message>
    <message>
      <source>Guichet approvisionné avec succès.</source>
      <translation>Counter supplied successfully.</translation>
    </message>
    <message>
      <source>Guichet créé avec succès.</source>
      <translation>Counter created successfully.</translation>
    </message>
    <message>
      <source>Guichet fermé.</source>
      <translation>Counter closed.</translation>
    </message>
    <message>
      <source>Impossible de supprimer ce coffre-fort : il possède encore des sous-coffres.</source>
      <translation>Cannot delete this safe: it still has sub-safes.</translation>
    </message>
    <message>
      <source>Le montant est trop élevé.</source>
      <translation>The amount is too high.</translation>
    </message>
    <message>
      <source>Le montant compté doit être un nombre.</source>
      <translation>The counted amount must be a number.</translation>
    </message>
    <message>
      <source>Le montant compté ne peut pas être négatif.</source>
      <translation>The counted amount cannot be negative.</translation>
    </message>
    <message>
      <source>Le montant de retour doit être un nombre.</source>
      <translation>The return amount must be a number.</translation>
    </message>
    <message>
      <source>Le montant de retour ne peut pas être négatif.</source>
      <translation>The return amount cannot be negative.</translation>
    </message>
    <message>
      <source>Mouvement annulé avec succès.</source>
      <translation>Movement cancelled successfully.</translation>
    </message>
    <message>
      <source>Opération enregistrée avec succès.</source>
      <translation>Operation recorded successfully.</translation>
    </message>
    <message>
      <source>Paiement annulé avec succès.</source>
      <translation>Payment cancelled successfully.</translation>
    </message>
    <message>
      <source>Point rejeté : une nouvelle session a été rouverte pour recompter.</source>
      <translation>Count rejected: a new session was reopened for a recount.</translation>
    </message>
    <message>
      <source>Point validé : le retour de fonds a été exécuté et le guichet est fermé.</source>
      <translation>Count validated: the funds were returned and the counter is closed.</translation>
    </message>
    <message>
      <source>Session ouverte avec succès.</source>
      <translation>Session opened successfully.</translation>
    </message>
    <message>
      <source>Seul un bon de livraison validé peut être réglé.</source>
      <translation>Only a validated delivery note can be settled.</translation>
    </message>
    <message>
      <source>Transfert effectué avec succès.</source>
      <translation>Transfer completed successfully.</translation>
    </message>
    <message>
      <source>Transfert effectué.</source>
      <translation>Transfer completed.</translation>
    </message>
    <message>
      <source>Transfert exécuté : en transit, en attente de confirmation de réception.</source>
      <translation>Transfer executed: in transit, awaiting confirmation of receipt.</translation>
    </message>
    <message>
      <source>Transfert exécuté.</source>
      <translation>Transfer executed.</translation>
    </message>
    <message>
      <source>Ticket X — session </source>
      <translation>X ticket — session </translation>
    </message>
    <message>
      <source>Ouverture</source>
      <translation>Opening</translation>
    </message>
    <message>
      <source>Fermeture</source>
      <translation>Closing</translation>
    </message>
    <message>
      <source>Nombre de ventes</source>
      <translation>Number of sales</translation>
    </message>
    <message>
      <source>Ventes par catégorie</source>
      <translation>Sales by category</translation>
    </message>
    <message>
      <source>Ventes par mode de paiement</source>
      <translation>Sales by payment mode</translation>
    </message>
    <message>
      <source>Ventes en espèces</source>
      <translation>Cash sales</translation>
    </message>
    <message>
      <source>Ventes électroniques</source>
      <translation>Electronic sales</translation>
    </message>
    <message>
      <source>Fond de caisse initial</source>
      <translation>Opening float</translation>
    </message>
    <message>
      <source>Total théorique en caisse</source>
      <translation>Expected cash in the till</translation>
    </message>
    <message>
      <source>Montant déclaré</source>
      <translation>Declared amount</translation>
    </message>
    <message>
      <source>Écart</source>
      <translation>Gap</translation>
    </message>
    <message>
      <source>Lecture impossible : </source>
      <translation>Cannot read: </translation>
    </message>
    <message>
      <source> — ouverte par </source>
      <translation> — opened by </translation>
    </message>
    <message>
      <source> — fond de caisse : </source>
      <translation> — float: </translation>
    </message>
    <message>
      <source> — verrouillée</source>
      <translation> — locked</translation>
    </message>
    <message>
      <source>Journée ouverte avec succès.</source>
      <translation>Sales day opened.</translation>
    </message>
    <message>
      <source>Une journée est déjà ouverte.</source>
      <translation>A sales day is already open.</translation>
    </message>
    <message>
      <source>Journée fermée avec succès.</source>
      <translation>Sales day closed.</translation>
    </message>
    <message>
      <source>Session fermée : aucune vente enregistrée.</source>
      <translation>Session closed: no sale recorded.</translation>
    </message>
    <message>
      <source>Montant compté invalide.</source>
      <translation>Invalid counted amount.</translation>
    </message>
    <message>
      <source>La session a été créée avec succès.</source>
      <translation>The session was created.</translation>
    </message>
    <message>
      <source>La session est ouverte.</source>
      <translation>The session is open.</translation>
    </message>
    <message>
      <source>Non catégorisé</source>
      <translation>Uncategorised</translation>
    </message>
    <message>
      <source>  [hors plafond ou délai : approbation du plus haut niveau]</source>
      <translation>  [beyond the ceiling or delay: top-level approval]</translation>
    </message>
    <message>
      <source>  •  CA </source>
      <translation>  •  turnover </translation>
    </message>
    <message>
      <source>  •  fermée </source>
      <translation>  •  closed </translation>
    </message>
    <message>
      <source>  •  ouverte </source>
      <translation>  •  opened </translation>
    </message>
    <message>
      <source>  •  solde théorique </source>
      <translation>  •  expected balance </translation>
    </message>
    <message>
      <source>  →  corrigé </source>
      <translation>  →  corrected </translation>
    </message>
    <message>
      <source> (écart </source>
      <translation> (gap </translation>
    </message>
    <message>
      <source> session(s)  •  page </source>
      <translation> session(s)  •  page </translation>
    </message>
    <message>
      <source>Annuler ma demande</source>
      <translation>Cancel my request</translation>
    </message>
    <message>
      <source>Approuver</source>
      <translation>Approve</translation>
    </message>
    <message>
      <source>Auteur</source>
      <translation>Author</translation>
    </message>
    <message>
      <source>CA</source>
      <translation>Turnover</translation>
    </message>
    <message>
      <source>Corrections de clôture</source>
      <translation>Closing corrections</translation>
    </message>
    <message>
      <source>Corriger la déclaration</source>
      <translation>Correct the declaration</translation>
    </message>
    <message>
      <source>Corriger la déclaration / historique</source>
      <translation>Correct the declaration / history</translation>
    </message>
    <message>
      <source>Créances encaissées (autres)</source>
      <translation>Receivables collected (other)</translation>
    </message>
    <message>
      <source>Créances encaissées (espèces)</source>
      <translation>Receivables collected (cash)</translation>
    </message>
    <message>
      <source>Date</source>
      <translation>Date</translation>
    </message>
    <message>
      <source>Demande en attente : </source>
      <translation>Pending request: </translation>
    </message>
    <message>
      <source>Décaissements espèces</source>
      <translation>Cash out</translation>
    </message>
    <message>
      <source>Déclaré initialement </source>
      <translation>Initially declared </translation>
    </message>
    <message>
      <source>Encaissements espèces</source>
      <translation>Cash in</translation>
    </message>
    <message>
      <source>Exporter (CSV)</source>
      <translation>Export (CSV)</translation>
    </message>
    <message>
      <source>Fond d'ouverture</source>
      <translation>Opening float</translation>
    </message>
    <message>
      <source>Fournisseurs payés (autres)</source>
      <translation>Suppliers paid (other)</translation>
    </message>
    <message>
      <source>Fournisseurs payés (espèces)</source>
      <translation>Suppliers paid (cash)</translation>
    </message>
    <message>
      <source>Remboursements (espèces)</source>
      <translation>Refunds (cash)</translation>
    </message>
    <message>
      <source>Ouvrez une session de caisse restaurant pour rembourser cette vente : sa session est fermée.</source>
      <translation>Open a restaurant till session to refund this sale: its session is closed.</translation>
    </message>
    <message>
      <source>Ouvrez une session de caisse pour annuler ce paiement en espèces : sa session est fermée.</source>
      <translation>Open a till session to cancel this cash payment: its session is closed.</translation>
    </message>
    <message>
      <source>Ouvrez une session de caisse restaurant pour annuler ce paiement en espèces : sa session est fermée.</source>
      <translation>Open a restaurant till session to cancel this cash payment: its session is closed.</translation>
    </message>
    <message>
      <source>Paiements fournisseurs annulés (espèces)</source>
      <translation>Cancelled supplier payments (cash)</translation>
    </message>
    <message>
      <source>Annulée après la clôture, remboursée par la session </source>
      <translation>Cancelled after the closing, refunded by session </translation>
    </message>
    <message>
      <source>Annulée après la clôture</source>
      <translation>Cancelled after the closing</translation>
    </message>
    <message>
      <source>Remboursement de vente</source>
      <translation>Sale refund</translation>
    </message>
    <message>
      <source>Remboursement de créance</source>
      <translation>Receivable refund</translation>
    </message>
    <message>
      <source>Paiement fournisseur annulé</source>
      <translation>Cancelled supplier payment</translation>
    </message>
    <message>
      <source>Historique copié au format CSV (à coller dans Excel).</source>
      <translation>History copied as CSV (paste it into Excel).</translation>
    </message>
    <message>
      <source>Historique des modifications</source>
      <translation>Change history</translation>
    </message>
    <message>
      <source>Justification : </source>
      <translation>Justification: </translation>
    </message>
    <message>
      <source>Justifier l'écart</source>
      <translation>Justify the gap</translation>
    </message>
    <message>
      <source>Les lignes sont ajoutées, jamais modifiées ni supprimées.</source>
      <translation>Lines are added, never changed or deleted.</translation>
    </message>
    <message>
      <source>Modifier la justification</source>
      <translation>Change the justification</translation>
    </message>
    <message>
      <source>Modifier ma demande</source>
      <translation>Change my request</translation>
    </message>
    <message>
      <source>Montant après</source>
      <translation>Amount after</translation>
    </message>
    <message>
      <source>Montant avant</source>
      <translation>Amount before</translation>
    </message>
    <message>
      <source>Montant réellement compté</source>
      <translation>Amount actually counted</translation>
    </message>
    <message>
      <source>Motif (5 caractères minimum) *</source>
      <translation>Reason (5 characters minimum) *</translation>
    </message>
    <message>
      <source>Motif (obligatoire) *</source>
      <translation>Reason (required) *</translation>
    </message>
    <message>
      <source>Motif *</source>
      <translation>Reason *</translation>
    </message>
    <message>
      <source>Nouveau montant</source>
      <translation>New amount</translation>
    </message>
    <message>
      <source>Origine</source>
      <translation>Origin</translation>
    </message>
    <message>
      <source>Refuser la correction</source>
      <translation>Refuse the correction</translation>
    </message>
    <message>
      <source>Session</source>
      <translation>Session</translation>
    </message>
    <message>
      <source>Session </source>
      <translation>Session </translation>
    </message>
    <message>
      <source>Solde déclaré</source>
      <translation>Declared balance</translation>
    </message>
    <message>
      <source>Solde théorique</source>
      <translation>Expected balance</translation>
    </message>
    <message>
      <source>Ventes à crédit</source>
      <translation>Credit sales</translation>
    </message>
    <message>
      <source>solde </source>
      <translation>balance </translation>
    </message>
    <message>
      <source>Écart </source>
      <translation>Gap </translation>
    </message>
    <message>
      <source>Écart après</source>
      <translation>Gap after</translation>
    </message>
    <message>
      <source>Écart avant</source>
      <translation>Gap before</translation>
    </message>
    <message>
      <source>Écarts non justifiés</source>
      <translation>Unjustified gaps</translation>
    </message>
    <message>
      <source>  •  reçu par </source>
      <translation>  •  received by </translation>
    </message>
    <message>
      <source>  •  saisi par </source>
      <translation>  •  entered by </translation>
    </message>
    <message>
      <source> versement(s)  •  page </source>
      <translation> deposit(s)  •  page </translation>
    </message>
    <message>
      <source>Coffre</source>
      <translation>Safe</translation>
    </message>
    <message>
      <source>Coffre </source>
      <translation>Safe </translation>
    </message>
    <message>
      <source>Créditer la caisse</source>
      <translation>Credit the holder</translation>
    </message>
    <message>
      <source>Créé par</source>
      <translation>Created by</translation>
    </message>
    <message>
      <source>Guichet </source>
      <translation>Counter </translation>
    </message>
    <message>
      <source>Montant versé (FCFA) *</source>
      <translation>Amount deposited (FCFA) *</translation>
    </message>
    <message>
      <source>N°</source>
      <translation>No.</translation>
    </message>
    <message>
      <source>Reçu par *</source>
      <translation>Received by *</translation>
    </message>
    <message>
      <source>Toutes les périodes</source>
      <translation>All periods</translation>
    </message>
    <message>
      <source>Vendeur *</source>
      <translation>Seller *</translation>
    </message>
    <message>
      <source>Versement effectué avec succès !</source>
      <translation>Deposit recorded.</translation>
    </message>
    <message>
      <source>Caisse créditée.</source>
      <translation>Holder credited.</translation>
    </message>
    <message>
      <source>La caisse n'a pas été créditée : </source>
      <translation>The holder was not credited: </translation>
    </message>
    <message>
      <source>Versement introuvable.</source>
      <translation>Deposit not found.</translation>
    </message>
    <message>
      <source> mouvement(s)  •  page </source>
      <translation> movement(s)  •  page </translation>
    </message>
    <message>
      <source> vente(s))</source>
      <translation> sale(s))</translation>
    </message>
    <message>
      <source>Au</source>
      <translation>To</translation>
    </message>
    <message>
      <source>Clients servis</source>
      <translation>Customers served</translation>
    </message>
    <message>
      <source>Du</source>
      <translation>From</translation>
    </message>
    <message>
      <source>Période</source>
      <translation>Period</translation>
    </message>
    <message>
      <source>Remboursements</source>
      <translation>Refunds</translation>
    </message>
    <message>
      <source>Sessions ouvertes</source>
      <translation>Open sessions</translation>
    </message>
    <message>
      <source>Solde des sessions ouvertes</source>
      <translation>Balance of open sessions</translation>
    </message>
    <message>
      <source>Taux d'erreur</source>
      <translation>Error rate</translation>
    </message>
    <message>
      <source>Tickets</source>
      <translation>Tickets</translation>
    </message>
    <message>
      <source>Total décaissements</source>
      <translation>Total cash out</translation>
    </message>
    <message>
      <source>Total encaissements</source>
      <translation>Total cash in</translation>
    </message>
    <message>
      <source>Écarts (total)</source>
      <translation>Gaps (total)</translation>
    </message>
    <message>
      <source>Encaissement de créance</source>
      <translation>Receivable collected</translation>
    </message>
    <message>
      <source>Paiement fournisseur</source>
      <translation>Supplier payment</translation>
    </message>
    <message>
      <source>Versement bancaire</source>
      <translation>Bank deposit</translation>
    </message>
    <message>
      <source>Dépôt bancaire</source>
      <translation>Bank deposit</translation>
    </message>
    <message>
      <source>Client comptoir</source>
      <translation>Walk-in customer</translation>
    </message>
    <message>
      <source>Vente</source>
      <translation>Sale</translation>
    </message>
    <message>
      <source>Écart justifié avec succès.</source>
      <translation>Gap justified.</translation>
    </message>
    <message>
      <source>Correction demandée : elle attend l'approbation d'un responsable.</source>
      <translation>Correction requested: it awaits a manager's approval.</translation>
    </message>
    <message>
      <source>Correction approuvée.</source>
      <translation>Correction approved.</translation>
    </message>
    <message>
      <source>Correction refusée.</source>
      <translation>Correction refused.</translation>
    </message>
    <message>
      <source>Demande annulée.</source>
      <translation>Request cancelled.</translation>
    </message>
    <message>
      <source>Demande modifiée (l'ancienne version reste dans l'historique).</source>
      <translation>Request changed (the former version stays in the history).</translation>
    </message>
    <message>
      <source>Déclaration d'origine</source>
      <translation>Original declaration</translation>
    </message>
    <message>
      <source>Demande de correction</source>
      <translation>Correction request</translation>
    </message>
    <message>
      <source>Modification de la demande</source>
      <translation>Change of the request</translation>
    </message>
    <message>
      <source>Refus</source>
      <translation>Refusal</translation>
    </message>
    <message>
      <source>Annulation de la demande</source>
      <translation>Cancellation of the request</translation>
    </message>
    <message>
      <source>Aucun code-barres libre n'a été trouvé : réessayez.</source>
      <translation>No free barcode was found: try again.</translation>
    </message>
    <message>
      <source>Aucun code-barres libre n'a été trouvé pour ce produit.</source>
      <translation>No free barcode was found for this product.</translation>
    </message>
    <message>
      <source>Catégorie ajoutée avec succès.</source>
      <translation>Category added successfully.</translation>
    </message>
    <message>
      <source>Catégorie mise à jour.</source>
      <translation>Category updated.</translation>
    </message>
    <message>
      <source>Catégorie supprimée.</source>
      <translation>Category deleted.</translation>
    </message>
    <message>
      <source>Ce complément a déjà servi dans une vente : il est désactivé et non supprimé.</source>
      <translation>This complement has already been used in a sale: it is deactivated, not deleted.</translation>
    </message>
    <message>
      <source>Ce fichier n'est pas une image valide.</source>
      <translation>This file is not a valid picture.</translation>
    </message>
    <message>
      <source>Ce groupe a déjà servi dans une vente : il est désactivé et non supprimé.</source>
      <translation>This group has already been used in a sale: it is deactivated, not deleted.</translation>
    </message>
    <message>
      <source>Ce motif est déjà utilisé par une annulation et ne peut pas être supprimé. Désactivez-le à la place.</source>
      <translation>This reason is already used by a cancellation and cannot be deleted. Deactivate it instead.</translation>
    </message>
    <message>
      <source>Ce produit possède déjà un code-barres : il ne peut pas être remplacé ici.</source>
      <translation>This product already has a barcode: it cannot be replaced here.</translation>
    </message>
    <message>
      <source>Ce type de mesure existe déjà.</source>
      <translation>This measure type already exists.</translation>
    </message>
    <message>
      <source>Cette unité existe déjà pour ce type de mesure.</source>
      <translation>This unit already exists for this measure type.</translation>
    </message>
    <message>
      <source>Changer l'image</source>
      <translation>Change picture</translation>
    </message>
    <message>
      <source>Choisir une image</source>
      <translation>Choose a picture</translation>
    </message>
    <message>
      <source>Choisissez une catégorie.</source>
      <translation>Choose a category.</translation>
    </message>
    <message>
      <source>Complément créé.</source>
      <translation>Complement created.</translation>
    </message>
    <message>
      <source>Complément introuvable.</source>
      <translation>Complement not found.</translation>
    </message>
    <message>
      <source>Complément modifié.</source>
      <translation>Complement updated.</translation>
    </message>
    <message>
      <source>Complément supprimé.</source>
      <translation>Complement deleted.</translation>
    </message>
    <message>
      <source>Groupe de compléments créé.</source>
      <translation>Complement group created.</translation>
    </message>
    <message>
      <source>Groupe de compléments modifié.</source>
      <translation>Complement group updated.</translation>
    </message>
    <message>
      <source>Groupe de compléments supprimé.</source>
      <translation>Complement group deleted.</translation>
    </message>
    <message>
      <source>Famille ajoutée avec succès.</source>
      <translation>Family added successfully.</translation>
    </message>
    <message>
      <source>Famille mise à jour avec succès.</source>
      <translation>Family updated successfully.</translation>
    </message>
    <message>
      <source>Famille supprimée avec succès.</source>
      <translation>Family deleted successfully.</translation>
    </message>
    <message>
      <source>Importer des produits</source>
      <translation>Import products</translation>
    </message>
    <message>
      <source>Impossible de supprimer cette famille : des catégories y sont rattachées.</source>
      <translation>Cannot delete this family: categories belong to it.</translation>
    </message>
    <message>
      <source>L'image doit être au format jpg, jpeg ou png.</source>
      <translation>The picture must be a jpg, jpeg or png file.</translation>
    </message>
    <message>
      <source>L'ordre est trop élevé.</source>
      <translation>The order is too high.</translation>
    </message>
    <message>
      <source>L'unité de mesure sélectionnée est invalide.</source>
      <translation>The selected unit of measure is invalid.</translation>
    </message>
    <message>
      <source>La quantité offerte est obligatoire.</source>
      <translation>The free quantity is required.</translation>
    </message>
    <message>
      <source>La quantité requise est obligatoire.</source>
      <translation>The required quantity is required.</translation>
    </message>
    <message>
      <source>Le libellé de l'unité est obligatoire.</source>
      <translation>The unit label is required.</translation>
    </message>
    <message>
      <source>Le libellé du type de mesure est obligatoire.</source>
      <translation>The measure type label is required.</translation>
    </message>
    <message>
      <source>Le libellé est trop long (20 caractères maximum).</source>
      <translation>The label is too long (20 characters maximum).</translation>
    </message>
    <message>
      <source>Le libellé est trop long (50 caractères maximum).</source>
      <translation>The label is too long (50 characters maximum).</translation>
    </message>
    <message>
      <source>Le montant saisi est trop élevé.</source>
      <translation>The amount entered is too high.</translation>
    </message>
    <message>
      <source>Le prix barré est trop élevé.</source>
      <translation>The struck price is too high.</translation>
    </message>
    <message>
      <source>Le prix barré ne peut pas être négatif.</source>
      <translation>The struck price cannot be negative.</translation>
    </message>
    <message>
      <source>Le texte complémentaire est trop long (30 caractères maximum).</source>
      <translation>The badge text is too long (30 characters maximum).</translation>
    </message>
    <message>
      <source>Le type de mesure est obligatoire.</source>
      <translation>The measure type is required.</translation>
    </message>
    <message>
      <source>Le type de mesure sélectionné est invalide.</source>
      <translation>The selected measure type is invalid.</translation>
    </message>
    <message>
      <source>Les minimum et maximum de sélection sont trop élevés.</source>
      <translation>The selection minimum and maximum are too high.</translation>
    </message>
    <message>
      <source>Les prix de vente HT et TTC sont obligatoires.</source>
      <translation>The sale prices excl. and incl. VAT are required.</translation>
    </message>
    <message>
      <source>Achat X = offert Y</source>
      <translation>Buy X = get Y free</translation>
    </message>
    <message>
      <source>Client fidèle (cumul total)</source>
      <translation>Loyal customer (overall total)</translation>
    </message>
    <message>
      <source>Combinaison d'articles (par produit)</source>
      <translation>Item combination (per product)</translation>
    </message>
    <message>
      <source>Fidélité par période (seuil / palier)</source>
      <translation>Loyalty per period (threshold / step)</translation>
    </message>
    <message>
      <source>Lot à prix fixe (par produit)</source>
      <translation>Fixed-price bundle (per product)</translation>
    </message>
    <message>
      <source>Montant du panier atteint (global)</source>
      <translation>Basket amount reached (overall)</translation>
    </message>
    <message>
      <source>Prix fixe par produit (conditions par article)</source>
      <translation>Fixed price per product (per-item conditions)</translation>
    </message>
    <message>
      <source>Produit acheté = produit offert (par produit)</source>
      <translation>Product bought = product free (per product)</translation>
    </message>
    <message>
      <source>Quantité à prix spécial (global, tous produits)</source>
      <translation>Quantity at special price (overall, all products)</translation>
    </message>
    <message>
      <source>Réduction % catégorie (ou produits ciblés)</source>
      <translation>% discount on a category (or chosen products)</translation>
    </message>
    <message>
      <source>Réduction fixe catégorie (ou produits ciblés)</source>
      <translation>Fixed discount on a category (or chosen products)</translation>
    </message>
    <message>
      <source>Réduction si montant atteint (global)</source>
      <translation>Discount when an amount is reached (overall)</translation>
    </message>
    <message>
      <source>Réduction si quantité atteinte (global)</source>
      <translation>Discount when a quantity is reached (overall)</translation>
    </message>
    <message>
      <source>Modifier la catégorie</source>
      <translation>Edit category</translation>
    </message>
    <message>
      <source>Modifier le complément</source>
      <translation>Edit complement</translation>
    </message>
    <message>
      <source>Modifier le groupe</source>
      <translation>Edit group</translation>
    </message>
    <message>
      <source>Modifier le produit</source>
      <translation>Edit product</translation>
    </message>
    <message>
      <source>Motif ajouté.</source>
      <translation>Reason added.</translation>
    </message>
    <message>
      <source>Motif introuvable.</source>
      <translation>Reason not found.</translation>
    </message>
    <message>
      <source>Motif mis à jour.</source>
      <translation>Reason updated.</translation>
    </message>
    <message>
      <source>Motif supprimé.</source>
      <translation>Reason deleted.</translation>
    </message>
    <message>
      <source>Motifs d'annulation prédéfinis (commande restaurant)</source>
      <translation>Predefined cancellation reasons (restaurant orders)</translation>
    </message>
    <message>
      <source>Nouveau produit</source>
      <translation>New product</translation>
    </message>
    <message>
      <source>Par défaut</source>
      <translation>Default</translation>
    </message>
    <message>
      <source>Permanente</source>
      <translation>Permanent</translation>
    </message>
    <message>
      <source>Prix achat TTC</source>
      <translation>Purchase price incl. VAT</translation>
    </message>
    <message>
      <source>Prix d'achat HT</source>
      <translation>Purchase price excl. VAT</translation>
    </message>
    <message>
      <source>Prix d'achat TTC</source>
      <translation>Purchase price incl. VAT</translation>
    </message>
    <message>
      <source>Prix de vente HT *</source>
      <translation>Sale price excl. VAT *</translation>
    </message>
    <message>
      <source>Prix de vente TTC *</source>
      <translation>Sale price incl. VAT *</translation>
    </message>
    <message>
      <source>Prix surplus</source>
      <translation>Surplus price</translation>
    </message>
    <message>
      <source>Prix vente TTC</source>
      <translation>Sale price incl. VAT</translation>
    </message>
    <message>
      <source>Produit ajouté avec succès.</source>
      <translation>Product added successfully.</translation>
    </message>
    <message>
      <source>Produit modifié avec succès.</source>
      <translation>Product updated successfully.</translation>
    </message>
    <message>
      <source>Produit supprimé avec succès.</source>
      <translation>Product deleted successfully.</translation>
    </message>
    <message>
      <source>Préparation (min)</source>
      <translation>Preparation (min)</translation>
    </message>
    <message>
      <source>Quantité initiale</source>
      <translation>Initial quantity</translation>
    </message>
    <message>
      <source>Retirer l'unité par défaut</source>
      <translation>Remove default unit</translation>
    </message>
    <message>
      <source>Retirer le type par défaut</source>
      <translation>Remove default type</translation>
    </message>
    <message>
      <source>Seuil alerte</source>
      <translation>Alert level</translation>
    </message>
    <message>
      <source>Type de mesure ajouté.</source>
      <translation>Measure type added.</translation>
    </message>
    <message>
      <source>Type de mesure introuvable.</source>
      <translation>Measure type not found.</translation>
    </message>
    <message>
      <source>Type de mesure modifié.</source>
      <translation>Measure type updated.</translation>
    </message>
    <message>
      <source>Type de mesure supprimé.</source>
      <translation>Measure type deleted.</translation>
    </message>
    <message>
      <source>Un champ numérique contient une valeur invalide.</source>
      <translation>A numeric field holds an invalid value.</translation>
    </message>
    <message>
      <source>Un type inactif ne peut pas être défini par défaut.</source>
      <translation>An inactive type cannot be made the default.</translation>
    </message>
    <message>
      <source>Une unité inactive ne peut pas être définie par défaut.</source>
      <translation>An inactive unit cannot be made the default.</translation>
    </message>
    <message>
      <source>Une unité ne peut être par défaut que si son type de mesure est lui-même le type par défaut.</source>
      <translation>A unit can be the default only when its measure type is the default type.</translation>
    </message>
    <message>
      <source>Unité de mesure ajoutée.</source>
      <translation>Unit of measure added.</translation>
    </message>
    <message>
      <source>Unité de mesure introuvable.</source>
      <translation>Unit of measure not found.</translation>
    </message>
    <message>
      <source>Unité de mesure modifiée.</source>
      <translation>Unit of measure updated.</translation>
    </message>
    <message>
      <source>Unité de mesure supprimée.</source>
      <translation>Unit of measure deleted.</translation>
    </message>
    <message>
      <source>jpg ou png, 2 Mo maximum</source>
      <translation>jpg or png, 2 MB maximum</translation>
    </message>
    <message>
      <source> famille(s)</source>
      <translation> family(ies)</translation>
    </message>
    <message>
      <source> catégorie(s)  •  </source>
      <translation> category(ies)  •  </translation>
    </message>
    <message>
      <source> unité(s)  •  ordre </source>
      <translation> unit(s)  •  order </translation>
    </message>
    <message>
      <source>  •  ordre </source>
      <translation>  •  order </translation>
    </message>
    <message>
      <source> (inactif)</source>
      <translation> (inactive)</translation>
    </message>
    <message>
      <source> produit(s) — page </source>
      <translation> product(s) — page </translation>
    </message>
    <message>
      <source> — min </source>
      <translation> — min </translation>
    </message>
    <message>
      <source> • lié à </source>
      <translation> • linked to </translation>
    </message>
    <message>
      <source> consommé)</source>
      <translation> consumed)</translation>
    </message>
    <message>
      <source>Compléments — </source>
      <translation>Complements — </translation>
    </message>
    <message>
      <source>Stock : </source>
      <translation>Stock: </translation>
    </message>
    <message>
      <source>Nouveau complément (</source>
      <translation>New complement (</translation>
    </message>
    <message>
      <source>Export impossible : </source>
      <translation>Export failed: </translation>
    </message>
    <message>
      <source>Type *</source>
      <translation>Type *</translation>
    </message>
    <message>
      <source>Alerte</source>
      <translation>Alert</translation>
    </message>
    <message>
      <source>Configuration de l'étiquette enregistrée.</source>
      <translation>Label settings saved.</translation>
    </message>
    <message>
      <source>Contexte activé.</source>
      <translation>Context activated.</translation>
    </message>
    <message>
      <source>Contexte ajouté.</source>
      <translation>Context added.</translation>
    </message>
    <message>
      <source>Contexte désactivé.</source>
      <translation>Context deactivated.</translation>
    </message>
    <message>
      <source>Contexte modifié.</source>
      <translation>Context updated.</translation>
    </message>
    <message>
      <source>Contexte supprimé.</source>
      <translation>Context deleted.</translation>
    </message>
    <message>
      <source>Prix par contexte enregistrés.</source>
      <translation>Per-context prices saved.</translation>
    </message>
    <message>
      <source>Promotion activée.</source>
      <translation>Promotion activated.</translation>
    </message>
    <message>
      <source>Promotion désactivée.</source>
      <translation>Promotion deactivated.</translation>
    </message>
    <message>
      <source>Surcharge ajoutée.</source>
      <translation>Surcharge added.</translation>
    </message>
    <message>
      <source>Surcharge modifiée.</source>
      <translation>Surcharge updated.</translation>
    </message>
    <message>
      <source>Surcharge supprimée.</source>
      <translation>Surcharge deleted.</translation>
    </message>
    <message>
      <source>   [code </source>
      <translation>   [code </translation>
    </message>
    <message>
      <source>  (barré </source>
      <translation>  (struck </translation>
    </message>
    <message>
      <source>  (moyenne </source>
      <translation>  (average </translation>
    </message>
    <message>
      <source>  (sur </source>
      <translation>  (over </translation>
    </message>
    <message>
      <source>  •  sans code : </source>
      <translation>  •  without code: </translation>
    </message>
    <message>
      <source> (appliqué quand un contexte n'a pas de prix propre)</source>
      <translation> (applied when a context has no price of its own)</translation>
    </message>
    <message>
      <source> application(s) / </source>
      <translation> application(s) / </translation>
    </message>
    <message>
      <source> créée.</source>
      <translation> created.</translation>
    </message>
    <message>
      <source> produit(s)</source>
      <translation> product(s)</translation>
    </message>
    <message>
      <source> promotion(s)  •  page </source>
      <translation> promotion(s)  •  page </translation>
    </message>
    <message>
      <source> promotion(s) expirée(s) mise(s) à jour.</source>
      <translation> expired promotion(s) updated.</translation>
    </message>
    <message>
      <source> sur </source>
      <translation> on </translation>
    </message>
    <message>
      <source>, choix unique</source>
      <translation>, single choice</translation>
    </message>
    <message>
      <source>, max </source>
      <translation>, max </translation>
    </message>
    <message>
      <source>, obligatoire</source>
      <translation>, mandatory</translation>
    </message>
    <message>
      <source>Ajouter un produit (nom ou code-barres)</source>
      <translation>Add a product (name or barcode)</translation>
    </message>
    <message>
      <source>Applications : </source>
      <translation>Applications: </translation>
    </message>
    <message>
      <source>Avec code promo : </source>
      <translation>With promo code: </translation>
    </message>
    <message>
      <source>Catégorie (sous-famille) *</source>
      <translation>Category (sub-family) *</translation>
    </message>
    <message>
      <source>Code-barres</source>
      <translation>Barcode</translation>
    </message>
    <message>
      <source>Dernière application : </source>
      <translation>Last application: </translation>
    </message>
    <message>
      <source>Dimanche</source>
      <translation>Sunday</translation>
    </message>
    <message>
      <source>Double-clic pour retirer</source>
      <translation>Double-click to remove</translation>
    </message>
    <message>
      <source>Imprimer (A4)</source>
      <translation>Print (A4)</translation>
    </message>
    <message>
      <source>Imprimer (thermique)</source>
      <translation>Print (thermal)</translation>
    </message>
    <message>
      <source>Nouvelle surcharge — </source>
      <translation>New surcharge — </translation>
    </message>
    <message>
      <source>Pas de code-barres</source>
      <translation>No barcode</translation>
    </message>
    <message>
      <source>Prix catalogue : </source>
      <translation>Catalogue price: </translation>
    </message>
    <message>
      <source>Prix du lot</source>
      <translation>Bundle price</translation>
    </message>
    <message>
      <source>Prix — </source>
      <translation>Price — </translation>
    </message>
    <message>
      <source>Produit n°</source>
      <translation>Product no. </translation>
    </message>
    <message>
      <source>Produit offert : </source>
      <translation>Free product: </translation>
    </message>
    <message>
      <source>Promotion </source>
      <translation>Promotion </translation>
    </message>
    <message>
      <source>Qté requise</source>
      <translation>Required qty</translation>
    </message>
    <message>
      <source>Réduction</source>
      <translation>Discount</translation>
    </message>
    <message>
      <source>Réductions accordées : </source>
      <translation>Discounts granted: </translation>
    </message>
    <message>
      <source>Si des produits sont choisis ci-dessous, seuls ceux-ci sont concernés</source>
      <translation>When products are chosen below, only they are concerned</translation>
    </message>
    <message>
      <source>Sous-famille *</source>
      <translation>Sub-family *</translation>
    </message>
    <message>
      <source>Surcharges</source>
      <translation>Surcharges</translation>
    </message>
    <message>
      <source>Surcharges — </source>
      <translation>Surcharges — </translation>
    </message>
    <message>
      <source>Valeur *</source>
      <translation>Value *</translation>
    </message>
    <message>
      <source>Vide = prix du catalogue</source>
      <translation>Empty = catalogue price</translation>
    </message>
    <message>
      <source>sous-famille </source>
      <translation>sub-family </translation>
    </message>
    <message>
      <source>tous les produits</source>
      <translation>all products</translation>
    </message>
    <message>
      <source>à choisir ci-dessous</source>
      <translation>to be chosen below</translation>
    </message>
    <message>
      <source>Soumis</source>
      <translation>Submitted</translation>
    </message>
    <message>
      <source>En étude</source>
      <translation>Under review</translation>
    </message>
    <message>
      <source>Refusé</source>
      <translation>Refused</translation>
    </message>
    <message>
      <source>Ajustement demandé</source>
      <translation>Adjustment requested</translation>
    </message>
    <message>
      <source>Investissement</source>
      <translation>Investment</translation>
    </message>
    <message>
      <source>Modifier le budget</source>
      <translation>Edit budget</translation>
    </message>
    <message>
      <source>Périodicité *</source>
      <translation>Periodicity *</translation>
    </message>
    <message>
      <source>Année *</source>
      <translation>Year *</translation>
    </message>
    <message>
      <source>Montant prévu *</source>
      <translation>Planned amount *</translation>
    </message>
    <message>
      <source>Compte comptable</source>
      <translation>Account</translation>
    </message>
    <message>
      <source>Centre de coût</source>
      <translation>Cost centre</translation>
    </message>
    <message>
      <source>Mois (1-12)</source>
      <translation>Month (1-12)</translation>
    </message>
    <message>
      <source>Trimestre (1-4)</source>
      <translation>Quarter (1-4)</translation>
    </message>
    <message>
      <source>Semestre (1-2)</source>
      <translation>Half-year (1-2)</translation>
    </message>
    <message>
      <source>Budget</source>
      <translation>Budget</translation>
    </message>
    <message>
      <source>Circuit de validation : </source>
      <translation>Approval circuit: </translation>
    </message>
    <message>
      <source>Commentaire (5 caractères minimum)</source>
      <translation>Comment (5 characters minimum)</translation>
    </message>
    <message>
      <source>Nouveau centre de coût</source>
      <translation>New cost centre</translation>
    </message>
    <message>
      <source>Modifier le centre de coût</source>
      <translation>Edit cost centre</translation>
    </message>
    <message>
      <source>Code *</source>
      <translation>Code *</translation>
    </message>
    <message>
      <source>Modifier l'objectif</source>
      <translation>Edit objective</translation>
    </message>
    <message>
      <source>Mois (1 à 12)</source>
      <translation>Month (1 to 12)</translation>
    </message>
    <message>
      <source>Montant de l'objectif</source>
      <translation>Target amount</translation>
    </message>
    <message>
      <source>Seuil d'alerte (%)</source>
      <translation>Alert threshold (%)</translation>
    </message>
    <message>
      <source>Statut (actif / inactif)</source>
      <translation>Status (actif / inactif)</translation>
    </message>
    <message>
      <source>Valider l'objectif</source>
      <translation>Approve the objective</translation>
    </message>
    <message>
      <source>Refuser l'objectif</source>
      <translation>Refuse the objective</translation>
    </message>
    <message>
      <source>Dépenses</source>
      <translation>Expenses</translation>
    </message>
    <message>
      <source>Bénéfice</source>
      <translation>Profit</translation>
    </message>
    <message>
      <source>Journalier</source>
      <translation>Daily</translation>
    </message>
    <message>
      <source>Hebdomadaire</source>
      <translation>Weekly</translation>
    </message>
    <message>
      <source>Mensuel</source>
      <translation>Monthly</translation>
    </message>
    <message>
      <source>Trimestriel</source>
      <translation>Quarterly</translation>
    </message>
    <message>
      <source>Semestriel</source>
      <translation>Half-yearly</translation>
    </message>
    <message>
      <source>Annuel</source>
      <translation>Yearly</translation>
    </message>
    <message>
      <source>Centres</source>
      <translation>Centres</translation>
    </message>
    <message>
      <source>Rapport</source>
      <translation>Report</translation>
    </message>
    <message>
      <source>Budgets</source>
      <translation>Budgets</translation>
    </message>
    <message>
      <source>La semaine doit être comprise entre 1 et 53.</source>
      <translation>The week must be between 1 and 53.</translation>
    </message>
    <message>
      <source>Version enregistrée.</source>
      <translation>Version recorded.</translation>
    </message>
    <message>
      <source>Cette étape ne concerne pas un budget.</source>
      <translation>This step is not about a budget.</translation>
    </message>
    <message>
      <source>Aucun budget antérieur correspondant à ces critères : impossible de proposer un montant.</source>
      <translation>No earlier budget matches these criteria: no amount can be proposed.</translation>
    </message>
    <message>
      <source>Centre de coût créé.</source>
      <translation>Cost centre created.</translation>
    </message>
    <message>
      <source>Centre de coût mis à jour.</source>
      <translation>Cost centre updated.</translation>
    </message>
    <message>
      <source>Centre de coût supprimé.</source>
      <translation>Cost centre deleted.</translation>
    </message>
    <message>
      <source>Objectif créé.</source>
      <translation>Objective created.</translation>
    </message>
    <message>
      <source>Objectif modifié.</source>
      <translation>Objective updated.</translation>
    </message>
    <message>
      <source>Objectif supprimé.</source>
      <translation>Objective deleted.</translation>
    </message>
    <message>
      <source>Un ajustement ne peut être demandé que pour un objectif soumis ou en étude.</source>
      <translation>An adjustment can only be requested for a submitted objective or one under review.</translation>
    </message>
    <message>
      <source>Méthode de proposition inconnue : </source>
      <translation>Unknown proposal method: </translation>
    </message>
    <message>
      <source>  •  déductible </source>
      <translation>  •  deductible </translation>
    </message>
    <message>
      <source>  •  nette </source>
      <translation>  •  net </translation>
    </message>
    <message>
      <source> créée (brouillon).</source>
      <translation> created (draft).</translation>
    </message>
    <message>
      <source>La TVA nette saisie (%1) diffère de celle du grand livre (%2) : la liquidation solde le grand livre et l'écart de %3 reste au compte %4.</source>
      <translation>The net VAT typed (%1) differs from the ledger's (%2): the settlement clears the ledger and the difference of %3 stays on account %4.</translation>
    </message>
    <message>
      <source> déclaration(s)  •  page </source>
      <translation> return(s)  •  page </translation>
    </message>
    <message>
      <source>Code technique *</source>
      <translation>Technical code *</translation>
    </message>
    <message>
      <source>Céder </source>
      <translation>Dispose of </translation>
    </message>
    <message>
      <source>Déclaration </source>
      <translation>Return </translation>
    </message>
    <message>
      <source>Déclarée</source>
      <translation>Declared</translation>
    </message>
    <message>
      <source>Désignation *</source>
      <translation>Designation *</translation>
    </message>
    <message>
      <source>Montant à décaisser : </source>
      <translation>Amount to pay out: </translation>
    </message>
    <message>
      <source>Payer </source>
      <translation>Pay </translation>
    </message>
    <message>
      <source>Prix de cession *</source>
      <translation>Disposal price *</translation>
    </message>
    <message>
      <source>Période : </source>
      <translation>Period: </translation>
    </message>
    <message>
      <source>Reçoit le résultat de l'exercice</source>
      <translation>Receives the year's result</translation>
    </message>
    <message>
      <source>Référence *</source>
      <translation>Reference *</translation>
    </message>
    <message>
      <source>Section *</source>
      <translation>Section *</translation>
    </message>
    <message>
      <source>TVA collectée *</source>
      <translation>Output VAT *</translation>
    </message>
    <message>
      <source>TVA collectée : </source>
      <translation>Output VAT: </translation>
    </message>
    <message>
      <source>TVA déductible *</source>
      <translation>Input VAT *</translation>
    </message>
    <message>
      <source>TVA déductible : </source>
      <translation>Input VAT: </translation>
    </message>
    <message>
      <source>TVA à payer : </source>
      <translation>VAT payable: </translation>
    </message>
    <message>
      <source>collectée </source>
      <translation>output </translation>
    </message>
    <message>
      <source>Déclaration effectuée.</source>
      <translation>Return declared.</translation>
    </message>
    <message>
      <source>Compte d'immobilisation *</source>
      <translation>Fixed-asset account *</translation>
    </message>
    <message>
      <source>Compte d'amortissement (défaut : configuration)</source>
      <translation>Depreciation account (default: settings)</translation>
    </message>
    <message>
      <source>Date d'acquisition : </source>
      <translation>Acquisition date: </translation>
    </message>
    <message>
      <source>Valeur d'origine *</source>
      <translation>Gross value *</translation>
    </message>
    <message>
      <source>Durée d'amortissement (années) *</source>
      <translation>Depreciation period (years) *</translation>
    </message>
    <message>
      <source>Méthode : linéaire</source>
      <translation>Method: straight line</translation>
    </message>
    <message>
      <source>Date de cession : </source>
      <translation>Disposal date: </translation>
    </message>
    <message>
      <source>Plus-value</source>
      <translation>Gain</translation>
    </message>
    <message>
      <source>Moins-value</source>
      <translation>Loss</translation>
    </message>
    <message>
      <source>Immobilisation créée.</source>
      <translation>Fixed asset created.</translation>
    </message>
    <message>
      <source>Immobilisation modifiée.</source>
      <translation>Fixed asset updated.</translation>
    </message>
    <message>
      <source>Immobilisation supprimée.</source>
      <translation>Fixed asset deleted.</translation>
    </message>
    <message>
      <source>L'amortissement est déjà à jour.</source>
      <translation>The depreciation is already up to date.</translation>
    </message>
    <message>
      <source>Aucun modèle d'état financier.</source>
      <translation>No financial statement model.</translation>
    </message>
    <message>
      <source>Recréer les modèles standard ?</source>
      <translation>Recreate the standard models?</translation>
    </message>
    <message>
      <source>Modèle créé.</source>
      <translation>Model created.</translation>
    </message>
    <message>
      <source>Modèle modifié.</source>
      <translation>Model updated.</translation>
    </message>
    <message>
      <source>Modèle supprimé.</source>
      <translation>Model deleted.</translation>
    </message>
    <message>
      <source>Rubrique ajoutée.</source>
      <translation>Heading added.</translation>
    </message>
    <message>
      <source>Rubrique modifiée.</source>
      <translation>Heading updated.</translation>
    </message>
    <message>
      <source>Rubrique supprimée.</source>
      <translation>Heading deleted.</translation>
    </message>
    <message>
      <source>Compte ajouté.</source>
      <translation>Account added.</translation>
    </message>
    <message>
      <source>Compte retiré.</source>
      <translation>Account removed.</translation>
    </message>
    <message>
      <source>Aucun modèle à recréer.</source>
      <translation>No model to recreate.</translation>
    </message>
    <message>
      <source>Grand livre</source>
      <translation>General ledger</translation>
    </message>
    <message>
      <source>Balance des comptes</source>
      <translation>Trial balance</translation>
    </message>
    <message>
      <source>Bilan (simplifié)</source>
      <translation>Balance sheet (simplified)</translation>
    </message>
    <message>
      <source>Compte de résultat (simplifié)</source>
      <translation>Income statement (simplified)</translation>
    </message>
    <message>
      <source>États financiers (bilan, résultat, flux de trésorerie, notes)</source>
      <translation>Financial statements (balance sheet, income, cash flow, notes)</translation>
    </message>
    <message>
      <source>Aucune écriture validée pour ces critères.</source>
      <translation>No validated entry for these criteria.</translation>
    </message>
    <message>
      <source>Le solde est en signe brut (débit − crédit).</source>
      <translation>The balance is gross (debit − credit).</translation>
    </message>
    <message>
      <source>Solde d'ouverture</source>
      <translation>Opening balance</translation>
    </message>
    <message>
      <source>Total / solde de clôture</source>
      <translation>Total / closing balance</translation>
    </message>
    <message>
      <source>Équilibrée</source>
      <translation>Balanced</translation>
    </message>
    <message>
      <source>Équilibré</source>
      <translation>Balanced</translation>
    </message>
    <message>
      <source>Documents — </source>
      <translation>Documents — </translation>
    </message>
    <message>
      <source>Type (photo / plan / contrat / facture / recu / etat_lieux / piece_identite / permis_conduire / autorisation / courrier / autre)</source>
      <translation>Type (photo / plan / contrat / facture / recu / etat_lieux / piece_identite / permis_conduire / autorisation / courrier / autre)</translation>
    </message>
    <message>
      <source> chambre(s)</source>
      <translation> room(s)</translation>
    </message>
    <message>
      <source>Chambres</source>
      <translation>Rooms</translation>
    </message>
    <message>
      <source>Type de bien</source>
      <translation>Property type</translation>
    </message>
    <message>
      <source>Statut (disponible / occupe / maintenance / hors_service / vendu)</source>
      <translation>Status (disponible / occupe / maintenance / hors_service / vendu)</translation>
    </message>
    <message>
      <source>Statut (libre / occupee / reservee / nettoyage / maintenance / hors_service)</source>
      <translation>Status (libre / occupee / reservee / nettoyage / maintenance / hors_service)</translation>
    </message>
    <message>
      <source>Ville</source>
      <translation>City</translation>
    </message>
    <message>
      <source>Nombre de pièces</source>
      <translation>Number of rooms</translation>
    </message>
    <message>
      <source>Surface (m²)</source>
      <translation>Area (m²)</translation>
    </message>
    <message>
      <source>Étage</source>
      <translation>Floor</translation>
    </message>
    <message>
      <source>Modifier le bien</source>
      <translation>Edit property</translation>
    </message>
    <message>
      <source>Bien créé.</source>
      <translation>Property created.</translation>
    </message>
    <message>
      <source>Numéro</source>
      <translation>Number</translation>
    </message>
    <message>
      <source>Capacité</source>
      <translation>Capacity</translation>
    </message>
    <message>
      <source>Prix par défaut</source>
      <translation>Default price</translation>
    </message>
    <message>
      <source>Modifier la chambre</source>
      <translation>Edit room</translation>
    </message>
    <message>
      <source>Nouvelle chambre</source>
      <translation>New room</translation>
    </message>
    <message>
      <source>Code (2 lettres)</source>
      <translation>Code (2 letters)</translation>
    </message>
    <message>
      <source>étage </source>
      <translation>floor </translation>
    </message>
    <message>
      <source>capacité </source>
      <translation>capacity </translation>
    </message>
    <message>
      <source>prix </source>
      <translation>price </translation>
    </message>
    <message>
      <source>Chambre </source>
      <translation>Room </translation>
    </message>
    <message>
      <source>Biens et chambres</source>
      <translation>Properties and rooms</translation>
    </message>
    <message>
      <source>Tarifs</source>
      <translation>Rates</translation>
    </message>
    <message>
      <source>client </source>
      <translation>client </translation>
    </message>
    <message>
      <source>Bien</source>
      <translation>Property</translation>
    </message>
    <message>
      <source>Chambre</source>
      <translation>Room</translation>
    </message>
    <message>
      <source>Unités incluses</source>
      <translation>Included units</translation>
    </message>
    <message>
      <source>Catégorie de client</source>
      <translation>Client category</translation>
    </message>
    <message>
      <source>Priorité</source>
      <translation>Priority</translation>
    </message>
    <message>
      <source>Actif (oui / non)</source>
      <translation>Active (oui / non)</translation>
    </message>
    <message>
      <source>Modifier le tarif</source>
      <translation>Edit rate</translation>
    </message>
    <message>
      <source>Type (heure / jour / nuit / semaine / mois / saison / weekend / jour_ferie / entreprise / agence / vip)</source>
      <translation>Type (heure / jour / nuit / semaine / mois / saison / weekend / jour_ferie / entreprise / agence / vip)</translation>
    </message>
    <message>
      <source>Heure</source>
      <translation>Hour</translation>
    </message>
    <message>
      <source>Saison</source>
      <translation>Season</translation>
    </message>
    <message>
      <source>Week-end</source>
      <translation>Weekend</translation>
    </message>
    <message>
      <source>Agence</source>
      <translation>Agency</translation>
    </message>
    <message>
      <source>Occupé</source>
      <translation>Occupied</translation>
    </message>
    <message>
      <source>Vendu</source>
      <translation>Sold</translation>
    </message>
    <message>
      <source>Libre</source>
      <translation>Free</translation>
    </message>
    <message>
      <source>Occupée</source>
      <translation>Occupied</translation>
    </message>
    <message>
      <source>Réservée</source>
      <translation>Reserved</translation>
    </message>
    <message>
      <source>Nettoyage</source>
      <translation>Cleaning</translation>
    </message>
    <message>
      <source>Filtrer… ex. tarvel  statut:actif  &gt;1000  -annule</source>
      <translation>Filter… e.g. tarvel  statut:actif  &gt;1000  -annule</translation>
    </message>
    <message>
      <source>durée indéterminée</source>
      <translation>open-ended</translation>
    </message>
    <message>
      <source>Export enregistré : </source>
      <translation>Export saved: </translation>
    </message>
    <message>
      <source>Bien (disponible)</source>
      <translation>Property (available)</translation>
    </message>
    <message>
      <source>Chauffeur (disponible)</source>
      <translation>Driver (available)</translation>
    </message>
    <message>
      <source>Fin (vide = durée indéterminée)</source>
      <translation>End (empty = open-ended)</translation>
    </message>
    <message>
      <source>Loyer mensuel</source>
      <translation>Monthly rent</translation>
    </message>
    <message>
      <source>Charges mensuelles</source>
      <translation>Monthly charges</translation>
    </message>
    <message>
      <source>Dépôt de garantie</source>
      <translation>Security deposit</translation>
    </message>
    <message>
      <source>Jour d'échéance (1 à 28)</source>
      <translation>Due day (1 to 28)</translation>
    </message>
    <message>
      <source>Renouvellement automatique (oui / non)</source>
      <translation>Automatic renewal (oui / non)</translation>
    </message>
    <message>
      <source>Résiliée</source>
      <translation>Terminated</translation>
    </message>
    <message>
      <source>Terminée</source>
      <translation>Ended</translation>
    </message>
    <message>
      <source>permis </source>
      <translation>licence </translation>
    </message>
    <message>
      <source>Prénom</source>
      <translation>First name</translation>
    </message>
    <message>
      <source>Pièce (cni / passeport / carte_sejour / autre)</source>
      <translation>ID document (cni / passeport / carte_sejour / autre)</translation>
    </message>
    <message>
      <source>N° de pièce</source>
      <translation>ID number</translation>
    </message>
    <message>
      <source>N° de permis</source>
      <translation>Licence number</translation>
    </message>
    <message>
      <source>Expiration du permis</source>
      <translation>Licence expiry</translation>
    </message>
    <message>
      <source>Statut (disponible / en_mission / indisponible / inactif)</source>
      <translation>Status (disponible / en_mission / indisponible / inactif)</translation>
    </message>
    <message>
      <source>Modifier le chauffeur</source>
      <translation>Edit driver</translation>
    </message>
    <message>
      <source>En mission</source>
      <translation>On assignment</translation>
    </message>
    <message>
      <source>Indisponible</source>
      <translation>Unavailable</translation>
    </message>
    <message>
      <source>Catégorie (entretien / reparation / eau / electricite / internet / personnel / fournitures / securite / assurance / taxe / autre)</source>
      <translation>Category (entretien / reparation / eau / electricite / internet / personnel / fournitures / securite / assurance / taxe / autre)</translation>
    </message>
    <message>
      <source>Mode (especes / banque / credit)</source>
      <translation>Mode (especes / banque / credit)</translation>
    </message>
    <message>
      <source>Guichet (espèces)</source>
      <translation>Counter (cash)</translation>
    </message>
    <message>
      <source>Coffre-fort (espèces)</source>
      <translation>Safe (cash)</translation>
    </message>
    <message>
      <source>Modifier la dépense</source>
      <translation>Edit expense</translation>
    </message>
    <message>
      <source>priorité </source>
      <translation>priority </translation>
    </message>
    <message>
      <source>coût </source>
      <translation>cost </translation>
    </message>
    <message>
      <source>Demande de maintenance</source>
      <translation>Maintenance request</translation>
    </message>
    <message>
      <source>Chambre (identifiant, facultatif)</source>
      <translation>Room (id, optional)</translation>
    </message>
    <message>
      <source>Priorité (basse / normale / haute / urgente)</source>
      <translation>Priority (basse / normale / haute / urgente)</translation>
    </message>
    <message>
      <source>Statut (demande / planifiee / en_cours / terminee / annulee)</source>
      <translation>Status (demande / planifiee / en_cours / terminee / annulee)</translation>
    </message>
    <message>
      <source>Technicien</source>
      <translation>Technician</translation>
    </message>
    <message>
      <source>Planifiée le</source>
      <translation>Planned on</translation>
    </message>
    <message>
      <source>Intervention le</source>
      <translation>Work on</translation>
    </message>
    <message>
      <source>Coût</source>
      <translation>Cost</translation>
    </message>
    <message>
      <source>Spécialité</source>
      <translation>Speciality</translation>
    </message>
    <message>
      <source>Demande</source>
      <translation>Request</translation>
    </message>
    <message>
      <source>Planifiée</source>
      <translation>Planned</translation>
    </message>
    <message>
      <source>Basse</source>
      <translation>Low</translation>
    </message>
    <message>
      <source>Haute</source>
      <translation>High</translation>
    </message>
    <message>
      <source>Urgente</source>
      <translation>Urgent</translation>
    </message>
    <message>
      <source>Objectif (location / vente)</source>
      <translation>Purpose (location / vente)</translation>
    </message>
    <message>
      <source>Commentaires</source>
      <translation>Comments</translation>
    </message>
    <message>
      <source>Statut de la visite</source>
      <translation>Visit status</translation>
    </message>
    <message>
      <source>Statut (planifiee / confirmee / effectuee / annulee / reportee)</source>
      <translation>Status (planifiee / confirmee / effectuee / annulee / reportee)</translation>
    </message>
    <message>
      <source>Effectuée</source>
      <translation>Done</translation>
    </message>
    <message>
      <source>Reportée</source>
      <translation>Postponed</translation>
    </message>
    <message>
      <source> véhicule(s)</source>
      <translation> vehicle(s)</translation>
    </message>
    <message>
      <source>Active (oui / non)</source>
      <translation>Active (oui / non)</translation>
    </message>
    <message>
      <source>Modifier la marque</source>
      <translation>Edit brand</translation>
    </message>
    <message>
      <source>Chauffeurs</source>
      <translation>Drivers</translation>
    </message>
    <message>
      <source>Marques</source>
      <translation>Brands</translation>
    </message>
    <message>
      <source>Visites</source>
      <translation>Visits</translation>
    </message>
    <message>
      <source>Contrat signé électroniquement.</source>
      <translation>Contract signed electronically.</translation>
    </message>
    <message>
      <source>Bien mis à jour.</source>
      <translation>Property updated.</translation>
    </message>
    <message>
      <source>Bien supprimé.</source>
      <translation>Property deleted.</translation>
    </message>
    <message>
      <source>Ce bien est un véhicule : supprimez-le depuis le parc automobile.</source>
      <translation>This property is a vehicle: delete it from the fleet.</translation>
    </message>
    <message>
      <source>Chambre créée.</source>
      <translation>Room created.</translation>
    </message>
    <message>
      <source>Chambre mise à jour.</source>
      <translation>Room updated.</translation>
    </message>
    <message>
      <source>Chambre supprimée.</source>
      <translation>Room deleted.</translation>
    </message>
    <message>
      <source>Chambre remise disponible.</source>
      <translation>Room available again.</translation>
    </message>
    <message>
      <source>Pays ajouté.</source>
      <translation>Country added.</translation>
    </message>
    <message>
      <source>Ville ajoutée.</source>
      <translation>City added.</translation>
    </message>
    <message>
      <source>Tarif créé.</source>
      <translation>Rate created.</translation>
    </message>
    <message>
      <source>Tarif mis à jour.</source>
      <translation>Rate updated.</translation>
    </message>
    <message>
      <source>Tarif supprimé.</source>
      <translation>Rate deleted.</translation>
    </message>
    <message>
      <source>Chauffeur créé.</source>
      <translation>Driver created.</translation>
    </message>
    <message>
      <source>Chauffeur mis à jour.</source>
      <translation>Driver updated.</translation>
    </message>
    <message>
      <source>Chauffeur supprimé.</source>
      <translation>Driver deleted.</translation>
    </message>
    <message>
      <source>Dépense enregistrée.</source>
      <translation>Expense recorded.</translation>
    </message>
    <message>
      <source>Supprimez la dépense et saisissez-la à nouveau pour modifier son paiement en espèces.</source>
      <translation>Delete the expense and enter it again to change its cash payment.</translation>
    </message>
    <message>
      <source>Dépense mise à jour.</source>
      <translation>Expense updated.</translation>
    </message>
    <message>
      <source>Dépense supprimée.</source>
      <translation>Expense deleted.</translation>
    </message>
    <message>
      <source>Demande de maintenance créée.</source>
      <translation>Maintenance request created.</translation>
    </message>
    <message>
      <source>Maintenance mise à jour.</source>
      <translation>Maintenance updated.</translation>
    </message>
    <message>
      <source>Technicien ajouté.</source>
      <translation>Technician added.</translation>
    </message>
    <message>
      <source>Visite planifiée.</source>
      <translation>Visit scheduled.</translation>
    </message>
    <message>
      <source>Visite mise à jour.</source>
      <translation>Visit updated.</translation>
    </message>
    <message>
      <source>Marque ajoutée.</source>
      <translation>Brand added.</translation>
    </message>
    <message>
      <source>Marque mise à jour.</source>
      <translation>Brand updated.</translation>
    </message>
    <message>
      <source>Marque supprimée.</source>
      <translation>Brand deleted.</translation>
    </message>
    <message>
      <source>Ce bien est déjà loué ou réservé sur la période demandée.</source>
      <translation>This property is already let or reserved over the requested period.</translation>
    </message>
    <message>
      <source>Type de bien introuvable.</source>
      <translation>Property type not found.</translation>
    </message>
    <message>
      <source>Ville introuvable.</source>
      <translation>City not found.</translation>
    </message>
    <message>
      <source>Après</source>
      <translation>After</translation>
    </message>
    <message>
      <source>Aucune devise.</source>
      <translation>No currency.</translation>
    </message>
    <message>
      <source>Barèmes ITS</source>
      <translation>ITS scales</translation>
    </message>
    <message>
      <source>Base de données</source>
      <translation>Database</translation>
    </message>
    <message>
      <source>CNPS (hérité)</source>
      <translation>CNPS (legacy)</translation>
    </message>
    <message>
      <source>Catégories</source>
      <translation>Categories</translation>
    </message>
    <message>
      <source>Ce module n'est pas encore disponible.</source>
      <translation>This module is not available yet.</translation>
    </message>
    <message>
      <source>Chemin de mysqldump.exe (vide = détection)</source>
      <translation>Path of mysqldump.exe (empty = detect)</translation>
    </message>
    <message>
      <source>Choix du nom du serveur (caisse resto)</source>
      <translation>Choice of the waiter's name (restaurant till)</translation>
    </message>
    <message>
      <source>Choix du nom du serveur (caisse standard)</source>
      <translation>Choice of the waiter's name (standard till)</translation>
    </message>
    <message>
      <source>Clôtures</source>
      <translation>Closings</translation>
    </message>
    <message>
      <source>Cohérence</source>
      <translation>Consistency</translation>
    </message>
    <message>
      <source>Crédits d'impôt famille</source>
      <translation>Family tax credits</translation>
    </message>
    <message>
      <source>Côte d'Ivoire</source>
      <translation>Côte d'Ivoire</translation>
    </message>
    <message>
      <source>Décimales (0-4)</source>
      <translation>Decimals (0-4)</translation>
    </message>
    <message>
      <source>Enregistrer un magasin rend sa devise active pour toute l'application.</source>
      <translation>Saving a store makes its currency the active one for the whole application.</translation>
    </message>
    <message>
      <source>Entête du ticket</source>
      <translation>Receipt header</translation>
    </message>
    <message>
      <source>Fonctionnalités</source>
      <translation>Features</translation>
    </message>
    <message>
      <source>Général</source>
      <translation>General</translation>
    </message>
    <message>
      <source>Heure de début (HH:mm)</source>
      <translation>Start time (HH:mm)</translation>
    </message>
    <message>
      <source>Heures supplémentaires</source>
      <translation>Overtime</translation>
    </message>
    <message>
      <source>Immobilier — propriétaires</source>
      <translation>Real estate — owners</translation>
    </message>
    <message>
      <source>Immobilier — réservations</source>
      <translation>Real estate — bookings</translation>
    </message>
    <message>
      <source>Immobilier — véhicules</source>
      <translation>Real estate — vehicles</translation>
    </message>
    <message>
      <source>Impression du ticket (duplicata) avant validation</source>
      <translation>Print the receipt (duplicate) before validation</translation>
    </message>
    <message>
      <source>Journée &amp; session</source>
      <translation>Day &amp; session</translation>
    </message>
    <message>
      <source>Journées et sessions</source>
      <translation>Days and sessions</translation>
    </message>
    <message>
      <source>La devise active est celle du magasin ; les autres servent à l'affichage et à la caisse en devise étrangère.</source>
      <translation>The active currency is the store's; the others are used for display and for foreign-currency tills.</translation>
    </message>
    <message>
      <source>Liste des clients</source>
      <translation>Customer list</translation>
    </message>
    <message>
      <source>Liste des plats</source>
      <translation>Dish list</translation>
    </message>
    <message>
      <source>Menus composés</source>
      <translation>Set menus</translation>
    </message>
    <message>
      <source>Mes dernières ventes</source>
      <translation>My latest sales</translation>
    </message>
    <message>
      <source>Mot de passe requis pour supprimer / annuler</source>
      <translation>Password required to delete / cancel</translation>
    </message>
    <message>
      <source>Pied de page du ticket</source>
      <translation>Receipt footer</translation>
    </message>
    <message>
      <source>Plats composés</source>
      <translation>Composed dishes</translation>
    </message>
    <message>
      <source>Plusieurs modes de paiement pour une vente</source>
      <translation>Several payment methods for one sale</translation>
    </message>
    <message>
      <source>Pourcentage de réduction (ex: 5 pour 5%)</source>
      <translation>Discount percentage (e.g. 5 for 5%)</translation>
    </message>
    <message>
      <source>Proposée dans le sélecteur d'affichage</source>
      <translation>Offered in the display selector</translation>
    </message>
    <message>
      <source>Prêts</source>
      <translation>Loans</translation>
    </message>
    <message>
      <source>Règlements clients</source>
      <translation>Customer payments</translation>
    </message>
    <message>
      <source>Règlements fournisseurs</source>
      <translation>Supplier payments</translation>
    </message>
    <message>
      <source>Régimes de rattachement</source>
      <translation>Affiliation schemes</translation>
    </message>
    <message>
      <source>Réservation</source>
      <translation>Booking</translation>
    </message>
    <message>
      <source>Réservations</source>
      <translation>Bookings</translation>
    </message>
    <message>
      <source>Société</source>
      <translation>Company</translation>
    </message>
    <message>
      <source>Système</source>
      <translation>System</translation>
    </message>
    <message>
      <source>Système Minimal de Trésorerie (DGI Côte d'Ivoire)</source>
      <translation>Minimal Cash System (DGI Côte d'Ivoire)</translation>
    </message>
    <message>
      <source>Sélecteur de contexte de vente en caisse classique</source>
      <translation>Sales context selector in the classic till</translation>
    </message>
    <message>
      <source>Séparateur décimal</source>
      <translation>Decimal separator</translation>
    </message>
    <message>
      <source>Séparateur milliers</source>
      <translation>Thousands separator</translation>
    </message>
    <message>
      <source>Taux de conversion (1 unité = ? unités de référence)</source>
      <translation>Conversion rate (1 unit = how many reference units)</translation>
    </message>
    <message>
      <source>Texte au verso de la carte de fidélité</source>
      <translation>Text on the back of the loyalty card</translation>
    </message>
    <message>
      <source>Trésorerie générale</source>
      <translation>General treasury</translation>
    </message>
    <message>
      <source>Types de dépense</source>
      <translation>Expense types</translation>
    </message>
    <message>
      <source>Ventes de véhicules</source>
      <translation>Vehicle sales</translation>
    </message>
    <message>
      <source>Verrouillage automatique des caisses après (minutes)</source>
      <translation>Automatic till lock after (minutes)</translation>
    </message>
    <message>
      <source>Vérifiez si cette base (nouvelle ou déjà installée) est à jour par rapport à la dernière version de l'application - tables ou colonnes manquantes détectées automatiquement. Rien de ce qui a été saisi n'est supprimé : les éléments manquants sont ajoutés, et les totaux calculés sont reconstruits à partir des lignes.</source>
      <translation>Check whether this database (new or already installed) is up to date with the latest version of the application - missing tables or columns are detected automatically. Nothing that was typed is deleted: the missing elements are added, and the computed totals are rebuilt from the rows.</translation>
    </message>
    <message>
      <source>Écritures</source>
      <translation>Entries</translation>
    </message>
    <message>
      <source>Équipements</source>
      <translation>Equipment</translation>
    </message>
    <message>
      <source>États du mois</source>
      <translation>Monthly statements</translation>
    </message>
    <message>
      <source>États financiers</source>
      <translation>Financial statements</translation>
    </message>
    <message>
      <source>Évaluations</source>
      <translation>Evaluations</translation>
    </message>
    <message>
      <source>Tableau de bord</source>
      <translation>Dashboard</translation>
    </message>
    <message>
      <source>Brouillard de caisse</source>
      <translation>Cash book</translation>
    </message>
    <message>
      <source>Ventes et clients</source>
      <translation>Sales and customers</translation>
    </message>
    <message>
      <source>Produits</source>
      <translation>Products</translation>
    </message>
    <message>
      <source>Stock et approvisionnement</source>
      <translation>Stock and purchasing</translation>
    </message>
    <message>
      <source>Budgets, projets et tâches</source>
      <translation>Budgets, projects and tasks</translation>
    </message>
    <message>
      <source>Rapports</source>
      <translation>Reports</translation>
    </message>
    <message>
      <source>Paramètres</source>
      <translation>Settings</translation>
    </message>
    <message>
      <source>Administration</source>
      <translation>Administration</translation>
    </message>
    <message>
      <source>droit(s) accordé(s)</source>
      <translation>permission(s) granted</translation>
    </message>
    <message>
      <source>Fermer la session pour changer de base de données</source>
      <translation>Close the session to change the database</translation>
    </message>
    <message>
      <source>Le groupe système donne tous les droits : tous les modules, les utilisateurs, les groupes, les sauvegardes et le changement de base de données</source>
      <translation>The system group grants every permission: all modules, users, groups, backups and the change of database</translation>
    </message>
    <message>
      <source>Créez d'abord une devise dans l'onglet Devises.</source>
      <translation>First create a currency in the Currencies tab.</translation>
    </message>
    <message>
      <source>Accès refusé pour cet utilisateur.</source>
      <translation>Access denied for this user.</translation>
    </message>
    <message>
      <source>Accès refusé à cette base pour cet utilisateur.</source>
      <translation>Access to this database denied for this user.</translation>
    </message>
    <message>
      <source>Base de données inconnue.</source>
      <translation>Unknown database.</translation>
    </message>
    <message>
      <source>Ce poste n'est pas autorisé sur le serveur.</source>
      <translation>This workstation is not allowed on the server.</translation>
    </message>
    <message>
      <source>Le serveur ne répond pas à cette adresse.</source>
      <translation>The server does not answer at this address.</translation>
    </message>
    <message>
      <source>Serveur introuvable.</source>
      <translation>Server not found.</translation>
    </message>
    <message>
      <source>La connexion a été interrompue par le serveur.</source>
      <translation>The connection was closed by the server.</translation>
    </message>
    <message>
      <source>Échec de la connexion chiffrée.</source>
      <translation>The encrypted connection failed.</translation>
    </message>
    <message>
      <source>Détail : </source>
      <translation>Detail: </translation>
    </message>
    <message>
      <source>Connexion impossible : </source>
      <translation>Cannot connect: </translation>
    </message>
    <message>
      <source>Connexion à MySQL impossible : </source>
      <translation>Cannot connect to MySQL: </translation>
    </message>
    <message>
      <source>Identifiant et mot de passe requis.</source>
      <translation>Identifier and password required.</translation>
    </message>
    <message>
      <source>Identifiants invalides.</source>
      <translation>Invalid credentials.</translation>
    </message>
    <message>
      <source>Ce compte est désactivé.</source>
      <translation>This account is disabled.</translation>
    </message>
    <message>
      <source>Utilisez un compte MySQL dédié, aux droits limités à la base Corvelle (jamais « root »). Les paramètres sont enregistrés chiffrés sur ce poste.</source>
      <translation>Use a dedicated MySQL account whose rights are limited to the Corvelle database (never “root”). The settings are stored encrypted on this workstation.</translation>
    </message>
    <message>
      <source>Aucun trousseau sécurisé ne répond sur ce poste : les paramètres sont enregistrés dans un fichier de votre dossier de configuration, lisible par vous seul.</source>
      <translation>No secure keyring answers on this workstation: the settings are stored in a file of your configuration folder, readable by you only.</translation>
    </message>
    <message>
      <source>Serveur MySQL</source>
      <translation>MySQL server</translation>
    </message>
    <message>
      <source>Port</source>
      <translation>Port</translation>
    </message>
    <message>
      <source>Utilisateur MySQL</source>
      <translation>MySQL user</translation>
    </message>
    <message>
      <source>Renseignez au minimum le port et l'utilisateur.</source>
      <translation>Fill in at least the port and the user.</translation>
    </message>
    <message>
      <source>Plusieurs mots : tous doivent être présents (sans accents, fautes légères tolérées).
ville:Abidjan  → cherche dans la colonne « Ville »
&gt;1000  &lt;=50  500..2000  → comparaisons sur les nombres
-annulé ou !annulé  → exclut les lignes contenant ce mot
"riz parfumé"  → expression exacte</source>
      <translation>Several words: all must be present (accents ignored, small typos tolerated).
city:Abidjan  → searches the “City” column
&gt;1000  &lt;=50  500..2000  → comparisons on numbers
!cancelled or -cancelled  → leaves out the rows holding this word
"fragrant rice"  → exact phrase</translation>
    </message>
    <message>
      <source>Carte bancaire</source>
      <translation>Bank card</translation>
    </message>
    <message>
      <source>Chèque</source>
      <translation>Cheque</translation>
    </message>
    <message>
      <source>Virement</source>
      <translation>Transfer</translation>
    </message>
    <message>
      <source>Paiement différé</source>
      <translation>Deferred payment</translation>
    </message>
    <message>
      <source>stock géré</source>
      <translation>stock managed</translation>
    </message>
    <message>
      <source>stock non géré</source>
      <translation>stock not managed</translation>
    </message>
    <message>
      <source>inactif</source>
      <translation>inactive</translation>
    </message>
    <message>
      <source>Taux</source>
      <translation>Rate</translation>
    </message>
    <message>
      <source>dans le sélecteur</source>
      <translation>in the selector</translation>
    </message>
    <message>
      <source>hors sélecteur</source>
      <translation>not in the selector</translation>
    </message>
    <message>
      <source>(affichage par défaut)</source>
      <translation>(default display)</translation>
    </message>
    <message>
      <source>Création</source>
      <translation>Creation</translation>
    </message>
    <message>
      <source>Modification</source>
      <translation>Change</translation>
    </message>
    <message>
      <source>Suppression</source>
      <translation>Deletion</translation>
    </message>
    <message>
      <source>Création de la configuration</source>
      <translation>Configuration created</translation>
    </message>
    <message>
      <source>Modification de la configuration</source>
      <translation>Configuration changed</translation>
    </message>
    <message>
      <source>Restauration</source>
      <translation>Restore</translation>
    </message>
    <message>
      <source>Restauration échouée</source>
      <translation>Restore failed</translation>
    </message>
    <message>
      <source>Une restauration de la base est en cours sur un autre poste : l'opération n'a pas été enregistrée. Réessayez dans quelques instants.</source>
      <translation>A restore of the database is under way on another workstation: the operation was not saved. Try again in a few moments.</translation>
    </message>
    <message>
      <source>Une restauration de la base est déjà en cours sur un autre poste.</source>
      <translation>A restore of the database is already under way on another workstation.</translation>
    </message>
    <message>
      <source>Une restauration de la base commencée sur le poste %1 a été interrompue : l'opération n'a pas été enregistrée. La restauration doit être terminée sur ce poste, qui remettra la base dans son état précédent.</source>
      <translation>A restore of the database started on workstation %1 was interrupted: the operation was not saved. The restore must be finished on that workstation, which will put the database back in its previous state.</translation>
    </message>
    <message>
      <source>Une restauration de la base commencée sur le poste %1 est en cours ou a été interrompue : l'opération n'a pas été enregistrée. Réessayez dans quelques instants ; une restauration interrompue doit être terminée sur ce poste.</source>
      <translation>A restore of the database started on workstation %1 is under way or was interrupted: the operation was not saved. Try again in a few moments; an interrupted restore must be finished on that workstation.</translation>
    </message>
    <message>
      <source>Une restauration interrompue sur ce poste n'a pas encore été reprise : la base sera remise dans son état précédent au prochain tour du planificateur. Réessayez ensuite.</source>
      <translation>A restore interrupted on this workstation has not been taken up yet: the database will be put back in its previous state at the scheduler's next round. Try again then.</translation>
    </message>
    <message>
      <source>Restauration interrompue : la restauration de « %1 » commencée le %2 ne s'est pas terminée (programme arrêté ou poste coupé) : la base a été remise dans son état précédent depuis la sauvegarde de sécurité %3.</source>
      <translation>Restore interrupted: the restore of “%1” started on %2 did not finish (program stopped or workstation cut off): the database was put back in its previous state from the safety backup %3.</translation>
    </message>
    <message>
      <source>Restauration interrompue : la restauration de « %1 » commencée le %2 ne s'est pas terminée (programme arrêté ou poste coupé), et la remise de l'état précédent a échoué (%3) : les autres postes restent arrêtés. Restaurez sur ce poste la sauvegarde de sécurité de l'état précédent : %4</source>
      <translation>Restore interrupted: the restore of “%1” started on %2 did not finish (program stopped or workstation cut off), and putting the previous state back failed (%3): the other workstations stay stopped. Restore on this workstation the safety backup of the previous state: %4</translation>
    </message>
    <message>
      <source>Restauration interrompue : la restauration de « %1 » commencée le %2 ne s'est pas terminée (programme arrêté ou poste coupé) avant de modifier la base : rien n'a été modifié.</source>
      <translation>Restore interrupted: the restore of “%1” started on %2 did not finish (program stopped or workstation cut off) before changing the database: nothing was changed.</translation>
    </message>
    <message>
      <source>Restauration interrompue : la restauration de « %1 » commencée le %2 ne s'est pas terminée (programme arrêté ou poste coupé) avant de modifier la base, ou une restauration faite depuis l'a remplacée : rien n'est à reprendre.</source>
      <translation>Restore interrupted: the restore of “%1” started on %2 did not finish (program stopped or workstation cut off) before changing the database, or a restore made since replaced it: nothing is left to take up.</translation>
    </message>
    <message>
      <source>Restauration interrompue : la restauration de « %1 » commencée le %2 ne s'est pas terminée (programme arrêté ou poste coupé) ; son état n'a pas pu être lu (%3). Nouvel essai au prochain tour.</source>
      <translation>Restore interrupted: the restore of “%1” started on %2 did not finish (program stopped or workstation cut off); its state could not be read (%3). It will be tried again at the next round.</translation>
    </message>
    <message>
      <source>Restauration interrompue : la restauration de « %1 » commencée le %2 ne s'est pas terminée (programme arrêté ou poste coupé). La base peut mêler son état précédent et celui du fichier : restaurez la sauvegarde de sécurité « %3 » pour revenir à l'état précédent, ou restaurez de nouveau « %1 ».</source>
      <translation>Restore interrupted: the restore of “%1” started on %2 did not finish (program stopped or workstation cut off). The database may mix its previous state and the file's: restore the safety backup “%3” to go back to the previous state, or restore “%1” again.</translation>
    </message>
    <message>
      <source>Montant fixe de réduction</source>
      <translation>Fixed discount amount</translation>
    </message>
    <message>
      <source>API FNE</source>
      <translation>FNE API</translation>
    </message>
    <message>
      <source>ARSI</source>
      <translation>ARSI</translation>
    </message>
    <message>
      <source>Absences</source>
      <translation>Absences</translation>
    </message>
    <message>
      <source>Achats (BL)</source>
      <translation>Purchases (delivery notes)</translation>
    </message>
    <message>
      <source>Affectations</source>
      <translation>Assignments</translation>
    </message>
    <message>
      <source>Avances</source>
      <translation>Advances</translation>
    </message>
    <message>
      <source>Avant</source>
      <translation>Before</translation>
    </message>
    <message>
      <source>Avantages</source>
      <translation>Benefits</translation>
    </message>
    <message>
      <source>Avoirs restaurant</source>
      <translation>Restaurant credit notes</translation>
    </message>
    <message>
      <source>Banques</source>
      <translation>Banks</translation>
    </message>
    <message>
      <source>Bulletins de paie</source>
      <translation>Payslips</translation>
    </message>
    <message>
      <source>Caisse centrale</source>
      <translation>Central cash desk</translation>
    </message>
    <message>
      <source>Caissiers</source>
      <translation>Cashiers</translation>
    </message>
    <message>
      <source>Capital</source>
      <translation>Capital</translation>
    </message>
    <message>
      <source>Circuits d'approbation</source>
      <translation>Approval circuits</translation>
    </message>
    <message>
      <source>Clients</source>
      <translation>Customers</translation>
    </message>
    <message>
      <source>Code * (lettres, chiffres, - et _)</source>
      <translation>Code * (letters, digits, - and _)</translation>
    </message>
    <message>
      <source>Code ISO</source>
      <translation>ISO code</translation>
    </message>
    <message>
      <source>Coffres</source>
      <translation>Safes</translation>
    </message>
    <message>
      <source>Commandes fournisseur</source>
      <translation>Supplier orders</translation>
    </message>
    <message>
      <source>Comptes comptables</source>
      <translation>Ledger accounts</translation>
    </message>
    <message>
      <source>Conservation (jours)</source>
      <translation>Retention (days)</translation>
    </message>
    <message>
      <source>Contextes et surcharges</source>
      <translation>Contexts and surcharges</translation>
    </message>
    <message>
      <source>Contrats</source>
      <translation>Contracts</translation>
    </message>
    <message>
      <source>Cotisations sociales</source>
      <translation>Social contributions</translation>
    </message>
    <message>
      <source>Demandes</source>
      <translation>Requests</translation>
    </message>
    <message>
      <source>Devises</source>
      <translation>Currencies</translation>
    </message>
    <message>
      <source>Dossier de stockage *</source>
      <translation>Storage folder *</translation>
    </message>
    <message>
      <source>Email</source>
      <translation>Email</translation>
    </message>
    <message>
      <source>Exercices</source>
      <translation>Financial years</translation>
    </message>
    <message>
      <source>Fichiers</source>
      <translation>Files</translation>
    </message>
    <message>
      <source>Filtrer… ex. module:resto  annulation  utilisateur:kouassi</source>
      <translation>Filter… e.g. module:resto  cancellation  user:kouassi</translation>
    </message>
    <message>
      <source>Filtrer… ex. kouassi  statut:actif  -inactif</source>
      <translation>Filter… e.g. kouassi  status:active  -inactive</translation>
    </message>
    <message>
      <source>Formations</source>
      <translation>Training</translation>
    </message>
    <message>
      <source>Fournisseurs</source>
      <translation>Suppliers</translation>
    </message>
    <message>
      <source>Fuseau horaire</source>
      <translation>Time zone</translation>
    </message>
    <message>
      <source>Groupes</source>
      <translation>Groups</translation>
    </message>
    <message>
      <source>Identifiant</source>
      <translation>Identifier</translation>
    </message>
    <message>
      <source>Immobilier — factures</source>
      <translation>Real estate — invoices</translation>
    </message>
    <message>
      <source>Immobilier — locations</source>
      <translation>Real estate — rentals</translation>
    </message>
    <message>
      <source>Immobilier — recouvrement</source>
      <translation>Real estate — collection</translation>
    </message>
    <message>
      <source>Immobilier — tableau de bord</source>
      <translation>Real estate — dashboard</translation>
    </message>
    <message>
      <source>Informations</source>
      <translation>Information</translation>
    </message>
    <message>
      <source>Intervalle (minutes)</source>
      <translation>Interval (minutes)</translation>
    </message>
    <message>
      <source>Inventaire</source>
      <translation>Inventory</translation>
    </message>
    <message>
      <source>Magasins</source>
      <translation>Stores</translation>
    </message>
    <message>
      <source>Maintenance</source>
      <translation>Maintenance</translation>
    </message>
    <message>
      <source>Majorations heures sup</source>
      <translation>Overtime rates</translation>
    </message>
    <message>
      <source>Mise en attente</source>
      <translation>Hold</translation>
    </message>
    <message>
      <source>Mon guichet</source>
      <translation>My desk</translation>
    </message>
    <message>
      <source>Mot de passe * (4 min.)</source>
      <translation>Password * (4 min.)</translation>
    </message>
    <message>
      <source>Mot de passe (4 min.)</source>
      <translation>Password (4 min.)</translation>
    </message>
    <message>
      <source>Mouvements de stock</source>
      <translation>Stock movements</translation>
    </message>
    <message>
      <source>Moyens de paiement</source>
      <translation>Payment methods</translation>
    </message>
    <message>
      <source>Notes de frais</source>
      <translation>Expense reports</translation>
    </message>
    <message>
      <source>Nouveau moyen de paiement</source>
      <translation>New payment method</translation>
    </message>
    <message>
      <source>Nouveau type de caisse</source>
      <translation>New till type</translation>
    </message>
    <message>
      <source>N° CNPS employeur</source>
      <translation>Employer CNPS no.</translation>
    </message>
    <message>
      <source>N° contribuable</source>
      <translation>Taxpayer no.</translation>
    </message>
    <message>
      <source>N° de compte bancaire</source>
      <translation>Bank account no.</translation>
    </message>
    <message>
      <source>Personnel &amp; paie</source>
      <translation>Staff &amp; payroll</translation>
    </message>
    <message>
      <source>Plan comptable</source>
      <translation>Chart of accounts</translation>
    </message>
    <message>
      <source>Pointages</source>
      <translation>Time records</translation>
    </message>
    <message>
      <source>Primes</source>
      <translation>Bonuses</translation>
    </message>
    <message>
      <source>Prix par produit</source>
      <translation>Price per product</translation>
    </message>
    <message>
      <source>Profil</source>
      <translation>Profile</translation>
    </message>
    <message>
      <source>Projets et tâches</source>
      <translation>Projects and tasks</translation>
    </message>
    <message>
      <source>Promotions</source>
      <translation>Promotions</translation>
    </message>
    <message>
      <source>Quotients familiaux</source>
      <translation>Family quotients</translation>
    </message>
    <message>
      <source>Raison sociale</source>
      <translation>Company name</translation>
    </message>
    <message>
      <source>Recherche</source>
      <translation>Search</translation>
    </message>
    <message>
      <source>Recrutement</source>
      <translation>Recruitment</translation>
    </message>
    <message>
      <source>Registre de commerce</source>
      <translation>Trade register</translation>
    </message>
    <message>
      <source>Retenues</source>
      <translation>Deductions</translation>
    </message>
    <message>
      <source>SWIFT</source>
      <translation>SWIFT</translation>
    </message>
    <message>
      <source>Saisie d'un code promo en caisse standard</source>
      <translation>Promo code entry in the standard till</translation>
    </message>
    <message>
      <source>Sanctions</source>
      <translation>Sanctions</translation>
    </message>
    <message>
      <source>Site internet</source>
      <translation>Website</translation>
    </message>
    <message>
      <source>Soldes</source>
      <translation>Balances</translation>
    </message>
    <message>
      <source>Son en caisse resto quand un client commande depuis sa table</source>
      <translation>Sound in the restaurant till when a customer orders from their table</translation>
    </message>
    <message>
      <source>Structure</source>
      <translation>Structure</translation>
    </message>
    <message>
      <source>Sujet</source>
      <translation>Subject</translation>
    </message>
    <message>
      <source>Suppression de vente</source>
      <translation>Sale deletion</translation>
    </message>
    <message>
      <source>Symbole</source>
      <translation>Symbol</translation>
    </message>
    <message>
      <source>TVA / ARSI</source>
      <translation>VAT / ARSI</translation>
    </message>
    <message>
      <source>Transferts</source>
      <translation>Transfers</translation>
    </message>
    <message>
      <source>Types</source>
      <translation>Types</translation>
    </message>
    <message>
      <source>Types d'absence</source>
      <translation>Absence types</translation>
    </message>
    <message>
      <source>Types de caisse</source>
      <translation>Till types</translation>
    </message>
    <message>
      <source>Tâches</source>
      <translation>Tasks</translation>
    </message>
    <message>
      <source>Utilisateurs</source>
      <translation>Users</translation>
    </message>
    <message>
      <source>Vente au comptoir prix unitaire</source>
      <translation>Counter sale unit price</translation>
    </message>
    <message>
      <source>Vente au comptoir total vente</source>
      <translation>Counter sale total</translation>
    </message>
    <message>
      <source>Vente en attente</source>
      <translation>Sale on hold</translation>
    </message>
    <message>
      <source>Ventes de biens</source>
      <translation>Property sales</translation>
    </message>
    <message>
      <source>Ventes directes</source>
      <translation>Direct sales</translation>
    </message>
    <message>
      <source>Identifiant *</source>
      <translation>Identifier *</translation>
    </message>
    <message>
      <source>Devis</source>
      <translation>Quotes</translation>
    </message>
    <message>
      <source>Aucune page ne correspond.</source>
      <translation>No page matches.</translation>
    </message>
    <message>
      <source>Voir le tableau de bord et les notifications</source>
      <translation>View the dashboard and notifications</translation>
    </message>
    <message>
      <source>Voir les chiffres du jour et les indicateurs</source>
      <translation>View today's figures and indicators</translation>
    </message>
    <message>
      <source>Voir l'analyse commerciale</source>
      <translation>View the sales analysis</translation>
    </message>
    <message>
      <source>Voir l'évolution du chiffre d'affaires</source>
      <translation>View the turnover trend</translation>
    </message>
    <message>
      <source>Voir les objectifs</source>
      <translation>View the targets</translation>
    </message>
    <message>
      <source>Voir les recommandations</source>
      <translation>View the recommendations</translation>
    </message>
    <message>
      <source>Voir les produits à réapprovisionner</source>
      <translation>View the products to restock</translation>
    </message>
    <message>
      <source>Voir le nombre de produits actifs</source>
      <translation>View the number of active products</translation>
    </message>
    <message>
      <source>Voir la valeur du stock</source>
      <translation>View the stock value</translation>
    </message>
    <message>
      <source>Voir les réservations en attente</source>
      <translation>View the pending bookings</translation>
    </message>
    <message>
      <source>Voir les ventes à crédit</source>
      <translation>View the credit sales</translation>
    </message>
    <message>
      <source>Voir le tableau de bord décisionnel</source>
      <translation>View the decision dashboard</translation>
    </message>
    <message>
      <source>Voir les journées de vente</source>
      <translation>View the sales days</translation>
    </message>
    <message>
      <source>Ouvrir la journée de vente</source>
      <translation>Open the sales day</translation>
    </message>
    <message>
      <source>Clôturer la journée de vente</source>
      <translation>Close the sales day</translation>
    </message>
    <message>
      <source>Voir les sessions de caisse</source>
      <translation>View the till sessions</translation>
    </message>
    <message>
      <source>Ouvrir une session de caisse</source>
      <translation>Open a till session</translation>
    </message>
    <message>
      <source>Clôturer une session de caisse</source>
      <translation>Close a till session</translation>
    </message>
    <message>
      <source>Accéder à la caisse</source>
      <translation>Access the till</translation>
    </message>
    <message>
      <source>Saisir les articles et les quantités</source>
      <translation>Enter items and quantities</translation>
    </message>
    <message>
      <source>Négocier le prix unitaire d'une ligne</source>
      <translation>Negotiate a line's unit price</translation>
    </message>
    <message>
      <source>Négocier le prix total d'une ligne</source>
      <translation>Negotiate a line's total price</translation>
    </message>
    <message>
      <source>Supprimer une ligne de la vente</source>
      <translation>Delete a line of the sale</translation>
    </message>
    <message>
      <source>Encaisser par paiement électronique ou multiple</source>
      <translation>Take electronic or multiple payments</translation>
    </message>
    <message>
      <source>Voir et imprimer les derniers tickets</source>
      <translation>View and print the latest receipts</translation>
    </message>
    <message>
      <source>Mettre une vente en attente</source>
      <translation>Put a sale on hold</translation>
    </message>
    <message>
      <source>Voir les ventes en attente</source>
      <translation>View the sales on hold</translation>
    </message>
    <message>
      <source>Reprendre une vente en attente</source>
      <translation>Resume a sale on hold</translation>
    </message>
    <message>
      <source>Supprimer une vente en cours</source>
      <translation>Delete a sale in progress</translation>
    </message>
    <message>
      <source>Gérer les précommandes</source>
      <translation>Manage pre-orders</translation>
    </message>
    <message>
      <source>Appliquer les promotions</source>
      <translation>Apply promotions</translation>
    </message>
    <message>
      <source>Ouvrir les réservations depuis la caisse</source>
      <translation>Open bookings from the till</translation>
    </message>
    <message>
      <source>Ouvrir le tiroir-caisse</source>
      <translation>Open the cash drawer</translation>
    </message>
    <message>
      <source>Utiliser le scanner à distance</source>
      <translation>Use the remote scanner</translation>
    </message>
    <message>
      <source>Voir le brouillard de caisse</source>
      <translation>View the cash book</translation>
    </message>
    <message>
      <source>Gérer le brouillard de caisse</source>
      <translation>Manage the cash book</translation>
    </message>
    <message>
      <source>Voir les régularisations de clôture</source>
      <translation>View the closing adjustments</translation>
    </message>
    <message>
      <source>Demander une régularisation</source>
      <translation>Request an adjustment</translation>
    </message>
    <message>
      <source>Approuver ou refuser une régularisation</source>
      <translation>Approve or refuse an adjustment</translation>
    </message>
    <message>
      <source>Approuver une régularisation hors plafond ou hors délai</source>
      <translation>Approve an adjustment beyond the ceiling or the deadline</translation>
    </message>
    <message>
      <source>Voir les versements</source>
      <translation>View the deposits</translation>
    </message>
    <message>
      <source>Enregistrer un versement</source>
      <translation>Record a deposit</translation>
    </message>
    <message>
      <source>Accéder à la caisse restaurant et aux commandes clients</source>
      <translation>Access the restaurant till and customer orders</translation>
    </message>
    <message>
      <source>Annuler un article déjà envoyé en cuisine</source>
      <translation>Cancel an item already sent to the kitchen</translation>
    </message>
    <message>
      <source>Générer et voir les avoirs restaurant</source>
      <translation>Generate and view restaurant credit notes</translation>
    </message>
    <message>
      <source>Voir les préparations</source>
      <translation>View the preparations</translation>
    </message>
    <message>
      <source>Créer une préparation</source>
      <translation>Create a preparation</translation>
    </message>
    <message>
      <source>Valider une préparation</source>
      <translation>Validate a preparation</translation>
    </message>
    <message>
      <source>Clôturer une préparation</source>
      <translation>Close a preparation</translation>
    </message>
    <message>
      <source>Annuler une préparation validée</source>
      <translation>Cancel a validated preparation</translation>
    </message>
    <message>
      <source>Annuler une préparation clôturée</source>
      <translation>Cancel a closed preparation</translation>
    </message>
    <message>
      <source>Gérer les motifs d'annulation</source>
      <translation>Manage the cancellation reasons</translation>
    </message>
    <message>
      <source>Voir les réservations de tables</source>
      <translation>View the table bookings</translation>
    </message>
    <message>
      <source>Créer une réservation de table</source>
      <translation>Create a table booking</translation>
    </message>
    <message>
      <source>Modifier, encaisser et rembourser une réservation de table</source>
      <translation>Change, collect and refund a table booking</translation>
    </message>
    <message>
      <source>Supprimer une réservation de table</source>
      <translation>Delete a table booking</translation>
    </message>
    <message>
      <source>Voir les tables</source>
      <translation>View the tables</translation>
    </message>
    <message>
      <source>Créer une table</source>
      <translation>Create a table</translation>
    </message>
    <message>
      <source>Modifier une table et gérer sa tablette</source>
      <translation>Change a table and manage its tablet</translation>
    </message>
    <message>
      <source>Supprimer et restaurer une table</source>
      <translation>Delete and restore a table</translation>
    </message>
    <message>
      <source>Voir les plats composés</source>
      <translation>View the composed dishes</translation>
    </message>
    <message>
      <source>Créer un plat composé</source>
      <translation>Create a composed dish</translation>
    </message>
    <message>
      <source>Modifier un plat composé</source>
      <translation>Change a composed dish</translation>
    </message>
    <message>
      <source>Importer des plats composés</source>
      <translation>Import composed dishes</translation>
    </message>
    <message>
      <source>Voir les menus composés</source>
      <translation>View the set menus</translation>
    </message>
    <message>
      <source>Créer un menu composé</source>
      <translation>Create a set menu</translation>
    </message>
    <message>
      <source>Modifier un menu composé</source>
      <translation>Change a set menu</translation>
    </message>
    <message>
      <source>Importer des menus composés</source>
      <translation>Import set menus</translation>
    </message>
    <message>
      <source>Annuler une vente</source>
      <translation>Cancel a sale</translation>
    </message>
    <message>
      <source>Voir les ventes directes</source>
      <translation>View the direct sales</translation>
    </message>
    <message>
      <source>Créer une vente directe</source>
      <translation>Create a direct sale</translation>
    </message>
    <message>
      <source>Modifier une vente directe</source>
      <translation>Change a direct sale</translation>
    </message>
    <message>
      <source>Supprimer une vente directe ou une de ses lignes</source>
      <translation>Delete a direct sale or one of its lines</translation>
    </message>
    <message>
      <source>Valider une vente directe</source>
      <translation>Validate a direct sale</translation>
    </message>
    <message>
      <source>Annuler une vente directe</source>
      <translation>Cancel a direct sale</translation>
    </message>
    <message>
      <source>Voir les devis</source>
      <translation>View the quotes</translation>
    </message>
    <message>
      <source>Créer un devis</source>
      <translation>Create a quote</translation>
    </message>
    <message>
      <source>Modifier un devis</source>
      <translation>Change a quote</translation>
    </message>
    <message>
      <source>Supprimer un devis</source>
      <translation>Delete a quote</translation>
    </message>
    <message>
      <source>Voir les clients</source>
      <translation>View the customers</translation>
    </message>
    <message>
      <source>Créer un client</source>
      <translation>Create a customer</translation>
    </message>
    <message>
      <source>Modifier un client</source>
      <translation>Change a customer</translation>
    </message>
    <message>
      <source>Supprimer un client</source>
      <translation>Delete a customer</translation>
    </message>
    <message>
      <source>Voir le programme de fidélité d'un client</source>
      <translation>View a customer's loyalty programme</translation>
    </message>
    <message>
      <source>Imprimer les cartes de fidélité</source>
      <translation>Print the loyalty cards</translation>
    </message>
    <message>
      <source>Voir les produits</source>
      <translation>View the products</translation>
    </message>
    <message>
      <source>Créer un produit</source>
      <translation>Create a product</translation>
    </message>
    <message>
      <source>Modifier un produit</source>
      <translation>Change a product</translation>
    </message>
    <message>
      <source>Supprimer un produit</source>
      <translation>Delete a product</translation>
    </message>
    <message>
      <source>Voir les compléments d'un produit</source>
      <translation>View a product's add-ons</translation>
    </message>
    <message>
      <source>Modifier les compléments</source>
      <translation>Change the add-ons</translation>
    </message>
    <message>
      <source>Supprimer des compléments</source>
      <translation>Delete add-ons</translation>
    </message>
    <message>
      <source>Voir et créer les catégories, contextes et prix</source>
      <translation>View and create categories, contexts and prices</translation>
    </message>
    <message>
      <source>Modifier une catégorie</source>
      <translation>Change a category</translation>
    </message>
    <message>
      <source>Supprimer une catégorie</source>
      <translation>Delete a category</translation>
    </message>
    <message>
      <source>Voir les familles</source>
      <translation>View the families</translation>
    </message>
    <message>
      <source>Créer et modifier les familles</source>
      <translation>Create and change families</translation>
    </message>
    <message>
      <source>Supprimer une famille</source>
      <translation>Delete a family</translation>
    </message>
    <message>
      <source>Voir les unités de mesure</source>
      <translation>View the units of measure</translation>
    </message>
    <message>
      <source>Créer et modifier les unités de mesure</source>
      <translation>Create and change units of measure</translation>
    </message>
    <message>
      <source>Supprimer une unité de mesure</source>
      <translation>Delete a unit of measure</translation>
    </message>
    <message>
      <source>Voir les étiquettes prix</source>
      <translation>View the price labels</translation>
    </message>
    <message>
      <source>Configurer les étiquettes et générer les codes-barres</source>
      <translation>Set up the labels and generate barcodes</translation>
    </message>
    <message>
      <source>Imprimer les étiquettes prix</source>
      <translation>Print the price labels</translation>
    </message>
    <message>
      <source>Voir les promotions</source>
      <translation>View the promotions</translation>
    </message>
    <message>
      <source>Créer une promotion</source>
      <translation>Create a promotion</translation>
    </message>
    <message>
      <source>Modifier une promotion</source>
      <translation>Change a promotion</translation>
    </message>
    <message>
      <source>Supprimer une promotion</source>
      <translation>Delete a promotion</translation>
    </message>
    <message>
      <source>Voir les fournisseurs</source>
      <translation>View the suppliers</translation>
    </message>
    <message>
      <source>Créer un fournisseur</source>
      <translation>Create a supplier</translation>
    </message>
    <message>
      <source>Modifier un fournisseur</source>
      <translation>Change a supplier</translation>
    </message>
    <message>
      <source>Activer un fournisseur</source>
      <translation>Activate a supplier</translation>
    </message>
    <message>
      <source>Désactiver un fournisseur</source>
      <translation>Deactivate a supplier</translation>
    </message>
    <message>
      <source>Supprimer un fournisseur</source>
      <translation>Delete a supplier</translation>
    </message>
    <message>
      <source>Voir les commandes fournisseur</source>
      <translation>View the supplier orders</translation>
    </message>
    <message>
      <source>Créer et modifier une commande fournisseur</source>
      <translation>Create and change a supplier order</translation>
    </message>
    <message>
      <source>Valider une commande fournisseur</source>
      <translation>Validate a supplier order</translation>
    </message>
    <message>
      <source>Supprimer une commande fournisseur</source>
      <translation>Delete a supplier order</translation>
    </message>
    <message>
      <source>Voir les bons de livraison et les péremptions</source>
      <translation>View the delivery notes and expiries</translation>
    </message>
    <message>
      <source>Créer et modifier un bon de livraison</source>
      <translation>Create and change a delivery note</translation>
    </message>
    <message>
      <source>Valider un bon de livraison</source>
      <translation>Validate a delivery note</translation>
    </message>
    <message>
      <source>Annuler un bon de livraison validé</source>
      <translation>Cancel a validated delivery note</translation>
    </message>
    <message>
      <source>Supprimer un bon de livraison</source>
      <translation>Delete a delivery note</translation>
    </message>
    <message>
      <source>Voir les inventaires</source>
      <translation>View the inventories</translation>
    </message>
    <message>
      <source>Créer et importer un inventaire</source>
      <translation>Create and import an inventory</translation>
    </message>
    <message>
      <source>Saisir les comptages d'inventaire</source>
      <translation>Enter the inventory counts</translation>
    </message>
    <message>
      <source>Valider un inventaire</source>
      <translation>Validate an inventory</translation>
    </message>
    <message>
      <source>Supprimer un inventaire</source>
      <translation>Delete an inventory</translation>
    </message>
    <message>
      <source>Voir les mandats d'inventaire</source>
      <translation>View the inventory mandates</translation>
    </message>
    <message>
      <source>Supprimer des mandats d'inventaire</source>
      <translation>Delete inventory mandates</translation>
    </message>
    <message>
      <source>Réactiver un mandat d'inventaire</source>
      <translation>Reactivate an inventory mandate</translation>
    </message>
    <message>
      <source>Voir les démarques</source>
      <translation>View the markdowns</translation>
    </message>
    <message>
      <source>Enregistrer une démarque</source>
      <translation>Record a markdown</translation>
    </message>
    <message>
      <source>Voir l'état du stock</source>
      <translation>View the stock status</translation>
    </message>
    <message>
      <source>Voir les mouvements de stock</source>
      <translation>View the stock movements</translation>
    </message>
    <message>
      <source>Voir la trésorerie</source>
      <translation>View the treasury</translation>
    </message>
    <message>
      <source>Encaisser les créances clients</source>
      <translation>Collect customer receivables</translation>
    </message>
    <message>
      <source>Régler les dettes fournisseurs</source>
      <translation>Settle supplier debts</translation>
    </message>
    <message>
      <source>Voir les dépenses</source>
      <translation>View the expenses</translation>
    </message>
    <message>
      <source>Enregistrer une dépense</source>
      <translation>Record an expense</translation>
    </message>
    <message>
      <source>Voir les types de dépense</source>
      <translation>View the expense types</translation>
    </message>
    <message>
      <source>Créer un type de dépense</source>
      <translation>Create an expense type</translation>
    </message>
    <message>
      <source>Modifier un type de dépense</source>
      <translation>Change an expense type</translation>
    </message>
    <message>
      <source>Supprimer un type de dépense</source>
      <translation>Delete an expense type</translation>
    </message>
    <message>
      <source>Voir la trésorerie générale</source>
      <translation>View the general treasury</translation>
    </message>
    <message>
      <source>Gérer la trésorerie générale</source>
      <translation>Manage the general treasury</translation>
    </message>
    <message>
      <source>Opérer son guichet</source>
      <translation>Operate one's own desk</translation>
    </message>
    <message>
      <source>Créer un guichet</source>
      <translation>Create a desk</translation>
    </message>
    <message>
      <source>Créer un compte bancaire</source>
      <translation>Create a bank account</translation>
    </message>
    <message>
      <source>Modifier un compte bancaire</source>
      <translation>Change a bank account</translation>
    </message>
    <message>
      <source>Désactiver un compte bancaire</source>
      <translation>Deactivate a bank account</translation>
    </message>
    <message>
      <source>Valider un transfert</source>
      <translation>Validate a transfer</translation>
    </message>
    <message>
      <source>Réceptionner un transfert</source>
      <translation>Receive a transfer</translation>
    </message>
    <message>
      <source>Voir la comptabilité</source>
      <translation>View the accounting</translation>
    </message>
    <message>
      <source>Configurer la comptabilité, les devises et les moyens de paiement</source>
      <translation>Set up the accounting, the currencies and the payment methods</translation>
    </message>
    <message>
      <source>Voir le plan comptable</source>
      <translation>View the chart of accounts</translation>
    </message>
    <message>
      <source>Modifier un compte</source>
      <translation>Change an account</translation>
    </message>
    <message>
      <source>Supprimer un compte</source>
      <translation>Delete an account</translation>
    </message>
    <message>
      <source>Voir les écritures</source>
      <translation>View the entries</translation>
    </message>
    <message>
      <source>Saisir une écriture</source>
      <translation>Enter an entry</translation>
    </message>
    <message>
      <source>Paramétrer les états financiers</source>
      <translation>Set up the financial statements</translation>
    </message>
    <message>
      <source>Voir les exercices et les clôtures</source>
      <translation>View the financial years and closings</translation>
    </message>
    <message>
      <source>Créer un exercice et clôturer</source>
      <translation>Create a financial year and close</translation>
    </message>
    <message>
      <source>Modifier un exercice et déverrouiller un mois</source>
      <translation>Change a financial year and unlock a month</translation>
    </message>
    <message>
      <source>Supprimer un exercice</source>
      <translation>Delete a financial year</translation>
    </message>
    <message>
      <source>Voir les immobilisations</source>
      <translation>View the fixed assets</translation>
    </message>
    <message>
      <source>Créer une immobilisation</source>
      <translation>Create a fixed asset</translation>
    </message>
    <message>
      <source>Modifier une immobilisation</source>
      <translation>Change a fixed asset</translation>
    </message>
    <message>
      <source>Supprimer une immobilisation</source>
      <translation>Delete a fixed asset</translation>
    </message>
    <message>
      <source>Céder une immobilisation</source>
      <translation>Dispose of a fixed asset</translation>
    </message>
    <message>
      <source>Voir la TVA</source>
      <translation>View the VAT</translation>
    </message>
    <message>
      <source>Ajouter un taux de TVA et une déclaration</source>
      <translation>Add a VAT rate and a return</translation>
    </message>
    <message>
      <source>Activer les taux, déclarer et payer la TVA</source>
      <translation>Activate rates, file and pay the VAT</translation>
    </message>
    <message>
      <source>Supprimer un taux de TVA</source>
      <translation>Delete a VAT rate</translation>
    </message>
    <message>
      <source>Créer un budget</source>
      <translation>Create a budget</translation>
    </message>
    <message>
      <source>Modifier un budget</source>
      <translation>Change a budget</translation>
    </message>
    <message>
      <source>Supprimer un budget</source>
      <translation>Delete a budget</translation>
    </message>
    <message>
      <source>Soumettre un budget</source>
      <translation>Submit a budget</translation>
    </message>
    <message>
      <source>Demander l'ajustement d'un budget</source>
      <translation>Request a budget adjustment</translation>
    </message>
    <message>
      <source>Voir les budgets à valider (responsable)</source>
      <translation>View the budgets to approve (manager)</translation>
    </message>
    <message>
      <source>Approuver les budgets</source>
      <translation>Approve the budgets</translation>
    </message>
    <message>
      <source>Approuver les budgets (rôle RH)</source>
      <translation>Approve the budgets (HR role)</translation>
    </message>
    <message>
      <source>Approuver les budgets (rôle direction)</source>
      <translation>Approve the budgets (management role)</translation>
    </message>
    <message>
      <source>Créer un objectif</source>
      <translation>Create a target</translation>
    </message>
    <message>
      <source>Modifier un objectif</source>
      <translation>Change a target</translation>
    </message>
    <message>
      <source>Supprimer un objectif</source>
      <translation>Delete a target</translation>
    </message>
    <message>
      <source>Soumettre un objectif</source>
      <translation>Submit a target</translation>
    </message>
    <message>
      <source>Demander l'ajustement d'un objectif</source>
      <translation>Request a target adjustment</translation>
    </message>
    <message>
      <source>Demander l'ajustement d'un objectif (responsable)</source>
      <translation>Request a target adjustment (manager)</translation>
    </message>
    <message>
      <source>Approuver les objectifs</source>
      <translation>Approve the targets</translation>
    </message>
    <message>
      <source>Approuver les objectifs (rôle RH)</source>
      <translation>Approve the targets (HR role)</translation>
    </message>
    <message>
      <source>Approuver les objectifs (rôle direction)</source>
      <translation>Approve the targets (management role)</translation>
    </message>
    <message>
      <source>Créer et modifier un projet</source>
      <translation>Create and change a project</translation>
    </message>
    <message>
      <source>Supprimer un projet</source>
      <translation>Delete a project</translation>
    </message>
    <message>
      <source>Soumettre le lancement d'un projet</source>
      <translation>Submit a project's launch</translation>
    </message>
    <message>
      <source>Demander l'ajustement d'un projet</source>
      <translation>Request a project adjustment</translation>
    </message>
    <message>
      <source>Gérer les phases d'un projet</source>
      <translation>Manage a project's phases</translation>
    </message>
    <message>
      <source>Gérer les réunions d'un projet</source>
      <translation>Manage a project's meetings</translation>
    </message>
    <message>
      <source>Gérer les dépenses et recettes d'un projet</source>
      <translation>Manage a project's expenses and income</translation>
    </message>
    <message>
      <source>Demander l'ajustement d'un projet (responsable)</source>
      <translation>Request a project adjustment (manager)</translation>
    </message>
    <message>
      <source>Approuver le lancement des projets</source>
      <translation>Approve the projects' launch</translation>
    </message>
    <message>
      <source>Approuver le lancement des projets (rôle RH)</source>
      <translation>Approve the projects' launch (HR role)</translation>
    </message>
    <message>
      <source>Approuver le lancement des projets (rôle direction)</source>
      <translation>Approve the projects' launch (management role)</translation>
    </message>
    <message>
      <source>Voir les tâches</source>
      <translation>View the tasks</translation>
    </message>
    <message>
      <source>Créer et modifier les tâches</source>
      <translation>Create and change tasks</translation>
    </message>
    <message>
      <source>Supprimer une tâche</source>
      <translation>Delete a task</translation>
    </message>
    <message>
      <source>Paramétrer les projets et les tâches</source>
      <translation>Set up projects and tasks</translation>
    </message>
    <message>
      <source>Voir les centres de coûts</source>
      <translation>View the cost centres</translation>
    </message>
    <message>
      <source>Gérer les centres de coûts</source>
      <translation>Manage the cost centres</translation>
    </message>
    <message>
      <source>Voir les employés et la structure</source>
      <translation>View the employees and the structure</translation>
    </message>
    <message>
      <source>Gérer les employés et la structure</source>
      <translation>Manage the employees and the structure</translation>
    </message>
    <message>
      <source>Supprimer un employé</source>
      <translation>Delete an employee</translation>
    </message>
    <message>
      <source>Restaurer un employé supprimé</source>
      <translation>Restore a deleted employee</translation>
    </message>
    <message>
      <source>Supprimer un élément de la structure</source>
      <translation>Delete an element of the structure</translation>
    </message>
    <message>
      <source>Gérer les contrats</source>
      <translation>Manage the contracts</translation>
    </message>
    <message>
      <source>Gérer les patrons de contrat</source>
      <translation>Manage the contract templates</translation>
    </message>
    <message>
      <source>Gérer les évaluations et les sanctions</source>
      <translation>Manage the evaluations and sanctions</translation>
    </message>
    <message>
      <source>Finaliser une évaluation</source>
      <translation>Finalise an evaluation</translation>
    </message>
    <message>
      <source>Supprimer une évaluation</source>
      <translation>Delete an evaluation</translation>
    </message>
    <message>
      <source>Gérer les formations</source>
      <translation>Manage the training</translation>
    </message>
    <message>
      <source>Supprimer une formation</source>
      <translation>Delete a training</translation>
    </message>
    <message>
      <source>Gérer le recrutement</source>
      <translation>Manage the recruitment</translation>
    </message>
    <message>
      <source>Changer le statut d'une candidature</source>
      <translation>Change an application's status</translation>
    </message>
    <message>
      <source>Supprimer un élément du recrutement</source>
      <translation>Delete an element of the recruitment</translation>
    </message>
    <message>
      <source>Gérer les congés</source>
      <translation>Manage the leave</translation>
    </message>
    <message>
      <source>Approuver les demandes (rôle RH)</source>
      <translation>Approve the requests (HR role)</translation>
    </message>
    <message>
      <source>Approuver les demandes (rôle direction)</source>
      <translation>Approve the requests (management role)</translation>
    </message>
    <message>
      <source>Gérer les présences</source>
      <translation>Manage the attendance</translation>
    </message>
    <message>
      <source>Valider les absences</source>
      <translation>Validate the absences</translation>
    </message>
    <message>
      <source>Supprimer une présence ou une absence</source>
      <translation>Delete an attendance or an absence</translation>
    </message>
    <message>
      <source>Voir les notes de frais</source>
      <translation>View the expense reports</translation>
    </message>
    <message>
      <source>Gérer les notes de frais</source>
      <translation>Manage the expense reports</translation>
    </message>
    <message>
      <source>Valider les notes de frais</source>
      <translation>Validate the expense reports</translation>
    </message>
    <message>
      <source>Supprimer une note de frais</source>
      <translation>Delete an expense report</translation>
    </message>
    <message>
      <source>Gérer les éléments de paie</source>
      <translation>Manage the payroll items</translation>
    </message>
    <message>
      <source>Valider les éléments de paie</source>
      <translation>Validate the payroll items</translation>
    </message>
    <message>
      <source>Supprimer des éléments de paie</source>
      <translation>Delete payroll items</translation>
    </message>
    <message>
      <source>Paramétrer la paie</source>
      <translation>Set up the payroll</translation>
    </message>
    <message>
      <source>Gérer les bulletins de paie</source>
      <translation>Manage the payslips</translation>
    </message>
    <message>
      <source>Valider les bulletins de paie</source>
      <translation>Validate the payslips</translation>
    </message>
    <message>
      <source>Voir les déclarations sociales</source>
      <translation>View the social declarations</translation>
    </message>
    <message>
      <source>Établir et payer les déclarations sociales</source>
      <translation>Prepare and pay the social declarations</translation>
    </message>
    <message>
      <source>Voir le tableau de bord RH</source>
      <translation>View the HR dashboard</translation>
    </message>
    <message>
      <source>Voir les analyses RH</source>
      <translation>View the HR analyses</translation>
    </message>
    <message>
      <source>Accéder à son espace RH</source>
      <translation>Access one's own HR space</translation>
    </message>
    <message>
      <source>Voir le tableau de bord immobilier</source>
      <translation>View the real estate dashboard</translation>
    </message>
    <message>
      <source>Voir les biens</source>
      <translation>View the properties</translation>
    </message>
    <message>
      <source>Gérer les biens et leurs ventes</source>
      <translation>Manage the properties and their sales</translation>
    </message>
    <message>
      <source>Supprimer un bien</source>
      <translation>Delete a property</translation>
    </message>
    <message>
      <source>Voir les réservations de séjour</source>
      <translation>View the stay bookings</translation>
    </message>
    <message>
      <source>Gérer les réservations de séjour</source>
      <translation>Manage the stay bookings</translation>
    </message>
    <message>
      <source>Confirmer une réservation, check-in et check-out</source>
      <translation>Confirm a booking, check in and check out</translation>
    </message>
    <message>
      <source>Annuler une réservation de séjour</source>
      <translation>Cancel a stay booking</translation>
    </message>
    <message>
      <source>Voir les locations</source>
      <translation>View the rentals</translation>
    </message>
    <message>
      <source>Gérer les locations</source>
      <translation>Manage the rentals</translation>
    </message>
    <message>
      <source>Résilier un bail</source>
      <translation>Terminate a lease</translation>
    </message>
    <message>
      <source>Encaisser les loyers et les cautions</source>
      <translation>Collect rents and deposits</translation>
    </message>
    <message>
      <source>Gérer les factures immobilières</source>
      <translation>Manage the real estate invoices</translation>
    </message>
    <message>
      <source>Voir les propriétaires</source>
      <translation>View the owners</translation>
    </message>
    <message>
      <source>Gérer les propriétaires et les reversements</source>
      <translation>Manage the owners and the payouts</translation>
    </message>
    <message>
      <source>Gérer le recouvrement</source>
      <translation>Manage the collection</translation>
    </message>
    <message>
      <source>Voir les chauffeurs</source>
      <translation>View the drivers</translation>
    </message>
    <message>
      <source>Gérer les chauffeurs</source>
      <translation>Manage the drivers</translation>
    </message>
    <message>
      <source>Supprimer un chauffeur</source>
      <translation>Delete a driver</translation>
    </message>
    <message>
      <source>Gérer les dépenses immobilières</source>
      <translation>Manage the real estate expenses</translation>
    </message>
    <message>
      <source>Supprimer une dépense immobilière</source>
      <translation>Delete a real estate expense</translation>
    </message>
    <message>
      <source>Gérer la maintenance</source>
      <translation>Manage the maintenance</translation>
    </message>
    <message>
      <source>Voir les visites</source>
      <translation>View the visits</translation>
    </message>
    <message>
      <source>Gérer les visites</source>
      <translation>Manage the visits</translation>
    </message>
    <message>
      <source>Voir les véhicules</source>
      <translation>View the vehicles</translation>
    </message>
    <message>
      <source>Gérer les véhicules et leurs ventes</source>
      <translation>Manage the vehicles and their sales</translation>
    </message>
    <message>
      <source>Supprimer un véhicule</source>
      <translation>Delete a vehicle</translation>
    </message>
    <message>
      <source>Annuler une vente de véhicule</source>
      <translation>Cancel a vehicle sale</translation>
    </message>
    <message>
      <source>Approuver les ventes de biens</source>
      <translation>Approve the property sales</translation>
    </message>
    <message>
      <source>Approuver les ventes de biens (rôle responsable)</source>
      <translation>Approve the property sales (manager role)</translation>
    </message>
    <message>
      <source>Approuver les ventes de biens (rôle RH)</source>
      <translation>Approve the property sales (HR role)</translation>
    </message>
    <message>
      <source>Approuver les ventes de biens (rôle direction)</source>
      <translation>Approve the property sales (management role)</translation>
    </message>
    <message>
      <source>Approuver les ventes de véhicules</source>
      <translation>Approve the vehicle sales</translation>
    </message>
    <message>
      <source>Approuver les ventes de véhicules (rôle responsable)</source>
      <translation>Approve the vehicle sales (manager role)</translation>
    </message>
    <message>
      <source>Approuver les ventes de véhicules (rôle RH)</source>
      <translation>Approve the vehicle sales (HR role)</translation>
    </message>
    <message>
      <source>Approuver les ventes de véhicules (rôle direction)</source>
      <translation>Approve the vehicle sales (management role)</translation>
    </message>
    <message>
      <source>Voir les rapports</source>
      <translation>View the reports</translation>
    </message>
    <message>
      <source>Voir l'historique et les rapports des ventes</source>
      <translation>View the sales history and reports</translation>
    </message>
    <message>
      <source>Voir le chiffre d'affaires par boutique</source>
      <translation>View the turnover per shop</translation>
    </message>
    <message>
      <source>Voir les rapports d'achats</source>
      <translation>View the purchase reports</translation>
    </message>
    <message>
      <source>Exporter les rapports</source>
      <translation>Export the reports</translation>
    </message>
    <message>
      <source>Voir la société, les magasins et les fonctionnalités</source>
      <translation>View the company, the stores and the features</translation>
    </message>
    <message>
      <source>Modifier la société et les magasins</source>
      <translation>Change the company and the stores</translation>
    </message>
    <message>
      <source>Gérer les types de caisse</source>
      <translation>Manage the till types</translation>
    </message>
    <message>
      <source>Paramétrer le programme de fidélité</source>
      <translation>Set up the loyalty programme</translation>
    </message>
    <message>
      <source>Voir les paliers de fidélité</source>
      <translation>View the loyalty tiers</translation>
    </message>
    <message>
      <source>Créer un palier de fidélité</source>
      <translation>Create a loyalty tier</translation>
    </message>
    <message>
      <source>Modifier un palier de fidélité</source>
      <translation>Change a loyalty tier</translation>
    </message>
    <message>
      <source>Supprimer un palier de fidélité</source>
      <translation>Delete a loyalty tier</translation>
    </message>
    <message>
      <source>Voir les utilisateurs</source>
      <translation>View the users</translation>
    </message>
    <message>
      <source>Créer un utilisateur</source>
      <translation>Create a user</translation>
    </message>
    <message>
      <source>Modifier un utilisateur</source>
      <translation>Change a user</translation>
    </message>
    <message>
      <source>Réinitialiser le mot de passe d'un utilisateur</source>
      <translation>Reset a user's password</translation>
    </message>
    <message>
      <source>Supprimer un utilisateur</source>
      <translation>Delete a user</translation>
    </message>
    <message>
      <source>Voir les groupes et droits</source>
      <translation>View the groups and permissions</translation>
    </message>
    <message>
      <source>Créer un groupe</source>
      <translation>Create a group</translation>
    </message>
    <message>
      <source>Modifier un groupe et ses droits</source>
      <translation>Change a group and its permissions</translation>
    </message>
    <message>
      <source>Supprimer un groupe</source>
      <translation>Delete a group</translation>
    </message>
    <message>
      <source>Voir les journaux d'audit et de session</source>
      <translation>View the audit and session logs</translation>
    </message>
    <message>
      <source>Voir les sauvegardes</source>
      <translation>View the backups</translation>
    </message>
    <message>
      <source>Gérer les sauvegardes et synchroniser le schéma</source>
      <translation>Manage the backups and synchronise the schema</translation>
    </message>
    <message>
      <source>Tous les droits (administrateur système)</source>
      <translation>All permissions (system administrator)</translation>
    </message>
    <message>
      <source>Note de frais</source>
      <translation>Expense note</translation>
    </message>
    <message>
      <source>Soumise le </source>
      <translation>Submitted on </translation>
    </message>
    <message>
      <source>Circuit : </source>
      <translation>Circuit: </translation>
    </message>
    <message>
      <source>Note de frais soumise.</source>
      <translation>Expense note submitted.</translation>
    </message>
    <message>
      <source>sans rôle</source>
      <translation>no role</translation>
    </message>
    <message>
      <source>Niveau </source>
      <translation>Level </translation>
    </message>
    <message>
      <source>Valider la note</source>
      <translation>Validate the note</translation>
    </message>
    <message>
      <source>Refuser la note</source>
      <translation>Refuse the note</translation>
    </message>
    <message>
      <source>Nouveau type de dépense</source>
      <translation>New expense type</translation>
    </message>
    <message>
      <source>Jour précédent</source>
      <translation>Previous day</translation>
    </message>
    <message>
      <source>Jour suivant</source>
      <translation>Next day</translation>
    </message>
    <message>
      <source> • retard </source>
      <translation> • late </translation>
    </message>
    <message>
      <source> min • pause </source>
      <translation> min • break </translation>
    </message>
    <message>
      <source> min • travaillé </source>
      <translation> min • worked </translation>
    </message>
    <message>
      <source> • normales </source>
      <translation> • normal </translation>
    </message>
    <message>
      <source> h • sup. </source>
      <translation> h • overtime </translation>
    </message>
    <message>
      <source>Heure d'arrivée (HH:MM)</source>
      <translation>Arrival time (HH:MM)</translation>
    </message>
    <message>
      <source>Heure de départ (HH:MM)</source>
      <translation>Departure time (HH:MM)</translation>
    </message>
    <message>
      <source>Méthode (</source>
      <translation>Method (</translation>
    </message>
    <message>
      <source>Pause (minutes)</source>
      <translation>Break (minutes)</translation>
    </message>
    <message>
      <source>Modifier le pointage</source>
      <translation>Edit the clock-in</translation>
    </message>
    <message>
      <source>Nouveau pointage</source>
      <translation>New clock-in</translation>
    </message>
    <message>
      <source>justifiée</source>
      <translation>justified</translation>
    </message>
    <message>
      <source>non justifiée</source>
      <translation>not justified</translation>
    </message>
    <message>
      <source> • déduction </source>
      <translation> • deduction </translation>
    </message>
    <message>
      <source>Type d'absence</source>
      <translation>Absence type</translation>
    </message>
    <message>
      <source>Justifiée (oui / non)</source>
      <translation>Justified (oui / non)</translation>
    </message>
    <message>
      <source>Modifier l'absence</source>
      <translation>Edit the absence</translation>
    </message>
    <message>
      <source>Déduction de salaire</source>
      <translation>Salary deduction</translation>
    </message>
    <message>
      <source>Sans déduction</source>
      <translation>No deduction</translation>
    </message>
    <message>
      <source>Nouveau type d'absence</source>
      <translation>New absence type</translation>
    </message>
    <message>
      <source>Déduction de salaire (oui / non)</source>
      <translation>Salary deduction (oui / non)</translation>
    </message>
    <message>
      <source>Demandes de congé</source>
      <translation>Leave requests</translation>
    </message>
    <message>
      <source>Début</source>
      <translation>Start</translation>
    </message>
    <message>
      <source>Fin</source>
      <translation>End</translation>
    </message>
    <message>
      <source>Jours</source>
      <translation>Days</translation>
    </message>
    <message>
      <source>Nouvelle demande de congé</source>
      <translation>New leave request</translation>
    </message>
    <message>
      <source>Type de congé</source>
      <translation>Leave type</translation>
    </message>
    <message>
      <source>Nombre de jours</source>
      <translation>Number of days</translation>
    </message>
    <message>
      <source>Motif (obligatoire pour « Autre »)</source>
      <translation>Reason (required for “Other”)</translation>
    </message>
    <message>
      <source>Demande de congé soumise.</source>
      <translation>Leave request submitted.</translation>
    </message>
    <message>
      <source> • niveau </source>
      <translation> • level </translation>
    </message>
    <message>
      <source>Valider la demande</source>
      <translation>Validate the request</translation>
    </message>
    <message>
      <source>Refuser la demande</source>
      <translation>Refuse the request</translation>
    </message>
    <message>
      <source>Année précédente</source>
      <translation>Previous year</translation>
    </message>
    <message>
      <source>Année suivante</source>
      <translation>Next year</translation>
    </message>
    <message>
      <source>Initial </source>
      <translation>Initial </translation>
    </message>
    <message>
      <source> • Pris </source>
      <translation> • Taken </translation>
    </message>
    <message>
      <source> • Restant </source>
      <translation> • Remaining </translation>
    </message>
    <message>
      <source> j/an</source>
      <translation> d/year</translation>
    </message>
    <message>
      <source>Sans quota</source>
      <translation>No quota</translation>
    </message>
    <message>
      <source>Nouveau type de congé</source>
      <translation>New leave type</translation>
    </message>
    <message>
      <source>Jours par an</source>
      <translation>Days per year</translation>
    </message>
    <message>
      <source> (fin </source>
      <translation> (end </translation>
    </message>
    <message>
      <source>À surveiller : </source>
      <translation>To watch: </translation>
    </message>
    <message>
      <source> • salaire </source>
      <translation> • salary </translation>
    </message>
    <message>
      <source>Type de contrat</source>
      <translation>Contract type</translation>
    </message>
    <message>
      <source>Poste</source>
      <translation>Position</translation>
    </message>
    <message>
      <source>Régime de rattachement</source>
      <translation>Attachment regime</translation>
    </message>
    <message>
      <source>Salaire</source>
      <translation>Salary</translation>
    </message>
    <message>
      <source>Sursalaire</source>
      <translation>Extra salary</translation>
    </message>
    <message>
      <source>Prime</source>
      <translation>Bonus</translation>
    </message>
    <message>
      <source>Prime de transport</source>
      <translation>Transport allowance</translation>
    </message>
    <message>
      <source>Saisie du salaire (brut / net)</source>
      <translation>Salary entry (brut / net)</translation>
    </message>
    <message>
      <source>Salaire net saisi</source>
      <translation>Net salary entered</translation>
    </message>
    <message>
      <source>Horaires</source>
      <translation>Working hours</translation>
    </message>
    <message>
      <source>Période d'essai (mois)</source>
      <translation>Trial period (months)</translation>
    </message>
    <message>
      <source>Temps de travail</source>
      <translation>Working time</translation>
    </message>
    <message>
      <source>Alerte avant expiration (jours)</source>
      <translation>Alert before expiry (days)</translation>
    </message>
    <message>
      <source>Statut (</source>
      <translation>Status (</translation>
    </message>
    <message>
      <source>Modifier le contrat</source>
      <translation>Edit the contract</translation>
    </message>
    <message>
      <source>Contrat créé.</source>
      <translation>Contract created.</translation>
    </message>
    <message>
      <source>Renouveler le contrat</source>
      <translation>Renew the contract</translation>
    </message>
    <message>
      <source>Nouvelle date de fin</source>
      <translation>New end date</translation>
    </message>
    <message>
      <source>Nouveau salaire (vide = inchangé)</source>
      <translation>New salary (empty = unchanged)</translation>
    </message>
    <message>
      <source>Contrat renouvelé.</source>
      <translation>Contract renewed.</translation>
    </message>
    <message>
      <source>Nouveau type de contrat</source>
      <translation>New contract type</translation>
    </message>
    <message>
      <source>Modifier la note de frais</source>
      <translation>Edit the expense note</translation>
    </message>
    <message>
      <source>Nouvelle note de frais</source>
      <translation>New expense note</translation>
    </message>
    <message>
      <source>Type de congé créé.</source>
      <translation>Leave type created.</translation>
    </message>
    <message>
      <source>Le nombre de jours est trop grand.</source>
      <translation>The number of days is too large.</translation>
    </message>
    <message>
      <source>Le motif est trop long (2000 caractères maximum).</source>
      <translation>The reason is too long (2000 characters maximum).</translation>
    </message>
    <message>
      <source>Le commentaire est trop long (2000 caractères maximum).</source>
      <translation>The comment is too long (2000 characters maximum).</translation>
    </message>
    <message>
      <source>Demande de congé refusée.</source>
      <translation>Leave request refused.</translation>
    </message>
    <message>
      <source>Demande de congé validée ; solde mis à jour.</source>
      <translation>Leave request validated; balance updated.</translation>
    </message>
    <message>
      <source>Étape validée.</source>
      <translation>Step validated.</translation>
    </message>
    <message>
      <source>Une note de frais contient au plus 500 lignes.</source>
      <translation>An expense note holds at most 500 lines.</translation>
    </message>
    <message>
      <source>Le montant d'une ligne est trop grand.</source>
      <translation>A line amount is too large.</translation>
    </message>
    <message>
      <source>Soumise</source>
      <translation>Submitted</translation>
    </message>
    <message>
      <source>En validation</source>
      <translation>Under validation</translation>
    </message>
    <message>
      <source>Remboursée</source>
      <translation>Reimbursed</translation>
    </message>
    <message>
      <source>Note de frais modifiée.</source>
      <translation>Expense note updated.</translation>
    </message>
    <message>
      <source>Note de frais modifiée ; le circuit de validation recommence.</source>
      <translation>Expense note updated; the approval circuit starts again.</translation>
    </message>
    <message>
      <source>Note de frais supprimée.</source>
      <translation>Expense note deleted.</translation>
    </message>
    <message>
      <source>Note de frais marquée remboursée.</source>
      <translation>Expense note marked as reimbursed.</translation>
    </message>
    <message>
      <source>Type de note de frais créé.</source>
      <translation>Expense type created.</translation>
    </message>
    <message>
      <source>Note de frais refusée.</source>
      <translation>Expense note refused.</translation>
    </message>
    <message>
      <source>Note de frais validée.</source>
      <translation>Expense note validated.</translation>
    </message>
    <message>
      <source>Badge</source>
      <translation>Badge</translation>
    </message>
    <message>
      <source>QR code</source>
      <translation>QR code</translation>
    </message>
    <message>
      <source>Empreinte</source>
      <translation>Fingerprint</translation>
    </message>
    <message>
      <source>Reconnaissance faciale</source>
      <translation>Face recognition</translation>
    </message>
    <message>
      <source>Manuel</source>
      <translation>Manual</translation>
    </message>
    <message>
      <source>Application mobile</source>
      <translation>Mobile app</translation>
    </message>
    <message>
      <source>En attente de validation</source>
      <translation>Awaiting validation</translation>
    </message>
    <message>
      <source>Rejetée</source>
      <translation>Rejected</translation>
    </message>
    <message>
      <source>La durée de pause dépasse une journée.</source>
      <translation>The break is longer than a day.</translation>
    </message>
    <message>
      <source>Pointage enregistré.</source>
      <translation>Clock-in saved.</translation>
    </message>
    <message>
      <source>Pointage supprimé.</source>
      <translation>Clock-in deleted.</translation>
    </message>
    <message>
      <source>Absence déclarée.</source>
      <translation>Absence declared.</translation>
    </message>
    <message>
      <source>Absence modifiée.</source>
      <translation>Absence updated.</translation>
    </message>
    <message>
      <source>Absence validée.</source>
      <translation>Absence validated.</translation>
    </message>
    <message>
      <source>Absence rejetée.</source>
      <translation>Absence rejected.</translation>
    </message>
    <message>
      <source>Absence supprimée.</source>
      <translation>Absence deleted.</translation>
    </message>
    <message>
      <source>Type d'absence créé.</source>
      <translation>Absence type created.</translation>
    </message>
    <message>
      <source>Terminé</source>
      <translation>Ended</translation>
    </message>
    <message>
      <source>Rompu</source>
      <translation>Broken off</translation>
    </message>
    <message>
      <source>Renouvelé</source>
      <translation>Renewed</translation>
    </message>
    <message>
      <source>Un des montants est trop grand.</source>
      <translation>One of the amounts is too large.</translation>
    </message>
    <message>
      <source>Contrat mis à jour.</source>
      <translation>Contract updated.</translation>
    </message>
    <message>
      <source>Ce contrat est utilisé par des bulletins de paie.</source>
      <translation>This contract is used by payslips.</translation>
    </message>
    <message>
      <source>Contrat supprimé.</source>
      <translation>Contract deleted.</translation>
    </message>
    <message>
      <source>Type de contrat créé.</source>
      <translation>Contract type created.</translation>
    </message>
    <message>
      <source>Cette demande de congé n'est plus en attente.</source>
      <translation>This leave request is no longer pending.</translation>
    </message>
    <message>
      <source>Cette note de frais n'est plus en validation.</source>
      <translation>This expense note is no longer under validation.</translation>
    </message>
    <message>
      <source>Type de contrat introuvable.</source>
      <translation>Contract type not found.</translation>
    </message>
    <message>
      <source>Régime de rattachement introuvable.</source>
      <translation>Attachment regime not found.</translation>
    </message>
    <message>
      <source>Congés</source>
      <translation>Leave</translation>
    </message>
    <message>
      <source>Présences</source>
      <translation>Attendance</translation>
    </message>
    <message>
      <source>Contrat de travail — </source>
      <translation>Employment contract — </translation>
    </message>
    <message>
      <source>Régénérer</source>
      <translation>Regenerate</translation>
    </message>
    <message>
      <source>Chargement…</source>
      <translation>Loading…</translation>
    </message>
    <message>
      <source>Statut de signature : </source>
      <translation>Signature status: </translation>
    </message>
    <message>
      <source> (le </source>
      <translation> (on </translation>
    </message>
    <message>
      <source>Générer le contrat</source>
      <translation>Generate the contract</translation>
    </message>
    <message>
      <source>Patron (vide = patron par défaut)</source>
      <translation>Template (empty = default template)</translation>
    </message>
    <message>
      <source>Patron par défaut / clauses standard</source>
      <translation>Default template / standard clauses</translation>
    </message>
    <message>
      <source>Modifier les clauses</source>
      <translation>Edit the clauses</translation>
    </message>
    <message>
      <source>Contenu</source>
      <translation>Content</translation>
    </message>
    <message>
      <source>Écriture impossible : </source>
      <translation>Cannot write: </translation>
    </message>
    <message>
      <source>Contrat enregistré : </source>
      <translation>Contract saved: </translation>
    </message>
    <message>
      <source>Contrat généré.</source>
      <translation>Contract generated.</translation>
    </message>
    <message>
      <source>Contrat modifié.</source>
      <translation>Contract updated.</translation>
    </message>
    <message>
      <source>Contrat modifié. La signature précédente a été invalidée : une nouvelle signature est requise.</source>
      <translation>Contract updated. The previous signature was invalidated: a new signature is required.</translation>
    </message>
    <message>
      <source>Contrat marqué comme envoyé.</source>
      <translation>Contract marked as sent.</translation>
    </message>
    <message>
      <source>Ce contrat est déjà signé.</source>
      <translation>This contract is already signed.</translation>
    </message>
    <message>
      <source>Le contrat a été modifié : relisez-le avant de signer.</source>
      <translation>The contract was changed: read it again before signing.</translation>
    </message>
    <message>
      <source>Le contenu est trop long.</source>
      <translation>The content is too long.</translation>
    </message>
    <message>
      <source>Patron de contrat créé.</source>
      <translation>Contract template created.</translation>
    </message>
    <message>
      <source>Patron de contrat mis à jour.</source>
      <translation>Contract template updated.</translation>
    </message>
    <message>
      <source>Patron de contrat supprimé.</source>
      <translation>Contract template deleted.</translation>
    </message>
    <message>
      <source>Variable créée.</source>
      <translation>Variable created.</translation>
    </message>
    <message>
      <source>Variable modifiée.</source>
      <translation>Variable updated.</translation>
    </message>
    <message>
      <source>Variable supprimée.</source>
      <translation>Variable deleted.</translation>
    </message>
    <message>
      <source>La description est trop long.</source>
      <translation>The description is too long.</translation>
    </message>
    <message>
      <source>La valeur est trop long.</source>
      <translation>The value is too long.</translation>
    </message>
    <message>
      <source>Nom de famille du salarié</source>
      <translation>Employee's last name</translation>
    </message>
    <message>
      <source>Prénom du salarié</source>
      <translation>Employee's first name</translation>
    </message>
    <message>
      <source>Nom complet du salarié</source>
      <translation>Employee's full name</translation>
    </message>
    <message>
      <source>Matricule du salarié</source>
      <translation>Employee number</translation>
    </message>
    <message>
      <source>Date de naissance (jj/mm/aaaa)</source>
      <translation>Date of birth (dd/mm/yyyy)</translation>
    </message>
    <message>
      <source>Fonction du salarié</source>
      <translation>Employee's function</translation>
    </message>
    <message>
      <source>Intitulé du poste</source>
      <translation>Position title</translation>
    </message>
    <message>
      <source>Service</source>
      <translation>Service</translation>
    </message>
    <message>
      <source>Type de contrat (CDI, CDD...)</source>
      <translation>Contract type (CDI, CDD...)</translation>
    </message>
    <message>
      <source>Date de début du contrat</source>
      <translation>Contract start date</translation>
    </message>
    <message>
      <source>Date de fin (ou "durée indéterminée")</source>
      <translation>End date (or "durée indéterminée")</translation>
    </message>
    <message>
      <source>Salaire (avec devise)</source>
      <translation>Salary (with currency)</translation>
    </message>
    <message>
      <source>Prime (avec devise)</source>
      <translation>Bonus (with currency)</translation>
    </message>
    <message>
      <source>Horaires de travail</source>
      <translation>Working hours</translation>
    </message>
    <message>
      <source>Période d'essai (en mois)</source>
      <translation>Trial period (in months)</translation>
    </message>
    <message>
      <source>Nom de la société employeuse</source>
      <translation>Employer company name</translation>
    </message>
    <message>
      <source>Date du jour (date d'édition du contrat)</source>
      <translation>Today's date (date the contract is issued)</translation>
    </message>
    <message>
      <source>Crédit fournisseur</source>
      <translation>Supplier credit</translation>
    </message>
    <message>
      <source>Superviseur</source>
      <translation>Supervisor</translation>
    </message>
    <message>
      <source>Projet mis à jour.</source>
      <translation>Project updated.</translation>
    </message>
    <message>
      <source>Un ajustement ne peut être demandé que pour un projet soumis ou en étude.</source>
      <translation>An adjustment can only be requested for a submitted or under-review project.</translation>
    </message>
    <message>
      <source>Phase ajoutée.</source>
      <translation>Phase added.</translation>
    </message>
    <message>
      <source>Statut de la phase mis à jour.</source>
      <translation>Phase status updated.</translation>
    </message>
    <message>
      <source>Choisissez un employé.</source>
      <translation>Choose an employee.</translation>
    </message>
    <message>
      <source>Membre ajouté à l'équipe.</source>
      <translation>Member added to the team.</translation>
    </message>
    <message>
      <source>Membre retiré de l'équipe.</source>
      <translation>Member removed from the team.</translation>
    </message>
    <message>
      <source>Recette enregistrée.</source>
      <translation>Receipt recorded.</translation>
    </message>
    <message>
      <source>Statut de dépense</source>
      <translation>Expense status</translation>
    </message>
    <message>
      <source>Coffre-fort</source>
      <translation>Safe</translation>
    </message>
    <message>
      <source>Coûts restants estimés enregistrés.</source>
      <translation>Estimated remaining costs saved.</translation>
    </message>
    <message>
      <source>Réunion planifiée.</source>
      <translation>Meeting planned.</translation>
    </message>
    <message>
      <source>Compte rendu enregistré.</source>
      <translation>Minutes saved.</translation>
    </message>
    <message>
      <source>Action ajoutée.</source>
      <translation>Action added.</translation>
    </message>
    <message>
      <source>Priorités de tâche</source>
      <translation>Task priorities</translation>
    </message>
    <message>
      <source>Difficultés de tâche</source>
      <translation>Task difficulties</translation>
    </message>
    <message>
      <source>Statuts de tâche</source>
      <translation>Task statuses</translation>
    </message>
    <message>
      <source>Statuts de projet</source>
      <translation>Project statuses</translation>
    </message>
    <message>
      <source>Statuts de dépense de projet</source>
      <translation>Project expense statuses</translation>
    </message>
    <message>
      <source>Statuts d'action de réunion</source>
      <translation>Meeting action statuses</translation>
    </message>
    <message>
      <source>Valeur ajoutée.</source>
      <translation>Value added.</translation>
    </message>
    <message>
      <source>Valeur mise à jour.</source>
      <translation>Value updated.</translation>
    </message>
    <message>
      <source>Valeur supprimée.</source>
      <translation>Value deleted.</translation>
    </message>
    <message>
      <source>Valeur activée.</source>
      <translation>Value enabled.</translation>
    </message>
    <message>
      <source>Valeur désactivée.</source>
      <translation>Value disabled.</translation>
    </message>
    <message>
      <source>Difficulté</source>
      <translation>Difficulty</translation>
    </message>
    <message>
      <source>Phase</source>
      <translation>Phase</translation>
    </message>
    <message>
      <source>Participant</source>
      <translation>Participant</translation>
    </message>
    <message>
      <source>Tâche mise à jour.</source>
      <translation>Task updated.</translation>
    </message>
    <message>
      <source>Tâche supprimée.</source>
      <translation>Task deleted.</translation>
    </message>
    <message>
      <source>Progression mise à jour.</source>
      <translation>Progress updated.</translation>
    </message>
    <message>
      <source>Temps ajouté.</source>
      <translation>Time added.</translation>
    </message>
    <message>
      <source>Cette dépendance créerait un cycle entre les tâches.</source>
      <translation>This dependency would create a cycle between tasks.</translation>
    </message>
    <message>
      <source>Dépendance ajoutée.</source>
      <translation>Dependency added.</translation>
    </message>
    <message>
      <source>Dépendance supprimée.</source>
      <translation>Dependency removed.</translation>
    </message>
    <message>
      <source>Commentaire ajouté.</source>
      <translation>Comment added.</translation>
    </message>
    <message>
      <source>Date de début</source>
      <translation>Start date</translation>
    </message>
    <message>
      <source>Date de fin prévue</source>
      <translation>Planned end date</translation>
    </message>
    <message>
      <source>Budget prévu</source>
      <translation>Planned budget</translation>
    </message>
    <message>
      <source>Revenu prévu</source>
      <translation>Planned revenue</translation>
    </message>
    <message>
      <source>Livrables</source>
      <translation>Deliverables</translation>
    </message>
    <message>
      <source>Risques</source>
      <translation>Risks</translation>
    </message>
    <message>
      <source>Contraintes</source>
      <translation>Constraints</translation>
    </message>
    <message>
      <source>Stratégie</source>
      <translation>Strategy</translation>
    </message>
    <message>
      <source>Modifier le projet</source>
      <translation>Edit project</translation>
    </message>
    <message>
      <source>Projet créé.</source>
      <translation>Project created.</translation>
    </message>
    <message>
      <source>Rechercher (nom, code)</source>
      <translation>Search (name, code)</translation>
    </message>
    <message>
      <source>Valider le lancement</source>
      <translation>Approve the launch</translation>
    </message>
    <message>
      <source>Refuser le lancement</source>
      <translation>Refuse the launch</translation>
    </message>
    <message>
      <source>Phases</source>
      <translation>Phases</translation>
    </message>
    <message>
      <source>Statut de la phase</source>
      <translation>Phase status</translation>
    </message>
    <message>
      <source>Équipe</source>
      <translation>Team</translation>
    </message>
    <message>
      <source>Recettes</source>
      <translation>Receipts</translation>
    </message>
    <message>
      <source>Coûts restants</source>
      <translation>Remaining costs</translation>
    </message>
    <message>
      <source>Réunions</source>
      <translation>Meetings</translation>
    </message>
    <message>
      <source>Planifier</source>
      <translation>Plan</translation>
    </message>
    <message>
      <source>Nouvelle action</source>
      <translation>New action</translation>
    </message>
    <message>
      <source>Nouvelle phase</source>
      <translation>New phase</translation>
    </message>
    <message>
      <source>Fin prévue</source>
      <translation>Planned end</translation>
    </message>
    <message>
      <source>Ajouter un membre</source>
      <translation>Add a member</translation>
    </message>
    <message>
      <source>Rôle</source>
      <translation>Role</translation>
    </message>
    <message>
      <source>Nouvelle recette</source>
      <translation>New receipt</translation>
    </message>
    <message>
      <source>Compte de charge (vide = compte par défaut)</source>
      <translation>Expense account (empty = default account)</translation>
    </message>
    <message>
      <source>Justificatif</source>
      <translation>Supporting document</translation>
    </message>
    <message>
      <source>Coûts restants estimés</source>
      <translation>Estimated remaining costs</translation>
    </message>
    <message>
      <source>Planifier une réunion</source>
      <translation>Plan a meeting</translation>
    </message>
    <message>
      <source>Rechercher une tâche</source>
      <translation>Search a task</translation>
    </message>
    <message>
      <source>Modifier la tâche</source>
      <translation>Edit task</translation>
    </message>
    <message>
      <source>Phase (identifiant, si projet)</source>
      <translation>Phase (id, if project)</translation>
    </message>
    <message>
      <source>Durée estimée (heures)</source>
      <translation>Estimated duration (hours)</translation>
    </message>
    <message>
      <source>Tâche créée.</source>
      <translation>Task created.</translation>
    </message>
    <message>
      <source>Progression (0 à 100)</source>
      <translation>Progress (0 to 100)</translation>
    </message>
    <message>
      <source>Temps</source>
      <translation>Time</translation>
    </message>
    <message>
      <source>Heures</source>
      <translation>Hours</translation>
    </message>
    <message>
      <source>Dépendance</source>
      <translation>Dependency</translation>
    </message>
    <message>
      <source>Ajouter une dépendance</source>
      <translation>Add a dependency</translation>
    </message>
    <message>
      <source>Dépend de la tâche</source>
      <translation>Depends on task</translation>
    </message>
    <message>
      <source>Commenter</source>
      <translation>Comment</translation>
    </message>
    <message>
      <source>Ajouter un commentaire</source>
      <translation>Add a comment</translation>
    </message>
    <message>
      <source>Prérequis</source>
      <translation>Prerequisites</translation>
    </message>
    <message>
      <source>Modifier la valeur</source>
      <translation>Edit value</translation>
    </message>
    <message>
      <source>Nouvelle valeur</source>
      <translation>New value</translation>
    </message>
    <message>
      <source>Lancement du projet</source>
      <translation>Project launch</translation>
    </message>
    <message>
      <source>Dépend de</source>
      <translation>Depends on</translation>
    </message>
    <message>
      <source>Supprimer la sélection (</source>
      <translation>Delete selection (</translation>
    </message>
    <message>
      <source> dépense(s)  •  page </source>
      <translation> expense(s)  •  page </translation>
    </message>
    <message>
      <source>(sans catégorie)</source>
      <translation>(no category)</translation>
    </message>
    <message>
      <source>Supprimer cette dépense ?</source>
      <translation>Delete this expense?</translation>
    </message>
    <message>
      <source>Écriture comptable contre-passée et caisse recréditée.</source>
      <translation>Accounting entry reversed and cash credited back.</translation>
    </message>
    <message>
      <source>Supprimer </source>
      <translation>Delete </translation>
    </message>
    <message>
      <source> dépense(s) ?</source>
      <translation> expense(s)?</translation>
    </message>
    <message>
      <source>Les écritures comptables seront contre-passées et les caisses recréditées.</source>
      <translation>The accounting entries will be reversed and the cash credited back.</translation>
    </message>
    <message>
      <source>Montant (FCFA) *</source>
      <translation>Amount (FCFA) *</translation>
    </message>
    <message>
      <source>Payée depuis *</source>
      <translation>Paid from *</translation>
    </message>
    <message>
      <source>Catégories proposées à la saisie d'une dépense. Une catégorie déjà utilisée ne peut pas être supprimée.</source>
      <translation>Categories offered when recording an expense. A category already in use cannot be deleted.</translation>
    </message>
    <message>
      <source> dépense(s)</source>
      <translation> expense(s)</translation>
    </message>
    <message>
      <source>Modifier le type</source>
      <translation>Edit type</translation>
    </message>
    <message>
      <source>Règlement </source>
      <translation>Settlement </translation>
    </message>
    <message>
      <source>Partager</source>
      <translation>Share</translation>
    </message>
    <message>
      <source>Enregistrement impossible.</source>
      <translation>Could not save.</translation>
    </message>
    <message>
      <source>Reçu enregistré : </source>
      <translation>Receipt saved: </translation>
    </message>
    <message>
      <source>Reçu indisponible : </source>
      <translation>Receipt unavailable: </translation>
    </message>
    <message>
      <source>Total : </source>
      <translation>Total: </translation>
    </message>
    <message>
      <source> règlement(s)  •  page </source>
      <translation> settlement(s)  •  page </translation>
    </message>
    <message>
      <source>vente</source>
      <translation>sale</translation>
    </message>
    <message>
      <source>Le montant sera rendu à la pièce et l'écriture comptable contre-passée.</source>
      <translation>The amount will be returned to the document and the accounting entry reversed.</translation>
    </message>
    <message>
      <source>Ticket, client, téléphone</source>
      <translation>Ticket, customer, phone</translation>
    </message>
    <message>
      <source>N° de BL, fournisseur, contact</source>
      <translation>Delivery note no., supplier, contact</translation>
    </message>
    <message>
      <source>Tous les clients</source>
      <translation>All customers</translation>
    </message>
    <message>
      <source>Tous les fournisseurs</source>
      <translation>All suppliers</translation>
    </message>
    <message>
      <source>facture(s)</source>
      <translation>invoice(s)</translation>
    </message>
    <message>
      <source>Total des créances : </source>
      <translation>Total receivables: </translation>
    </message>
    <message>
      <source>Total des dettes : </source>
      <translation>Total payables: </translation>
    </message>
    <message>
      <source>client(s)</source>
      <translation>customer(s)</translation>
    </message>
    <message>
      <source>fournisseur(s)</source>
      <translation>supplier(s)</translation>
    </message>
    <message>
      <source>  •  page </source>
      <translation>  •  page </translation>
    </message>
    <message>
      <source>Aucune créance en cours.</source>
      <translation>No receivable in progress.</translation>
    </message>
    <message>
      <source>Aucune dette en cours.</source>
      <translation>No debt in progress.</translation>
    </message>
    <message>
      <source>  •  total </source>
      <translation>  •  total </translation>
    </message>
    <message>
      <source>  •  déjà réglé </source>
      <translation>  •  already settled </translation>
    </message>
    <message>
      <source>Reste </source>
      <translation>Remaining </translation>
    </message>
    <message>
      <source>Total </source>
      <translation>Total </translation>
    </message>
    <message>
      <source>  •  réglé </source>
      <translation>  •  settled </translation>
    </message>
    <message>
      <source>Règlement global — </source>
      <translation>Global settlement — </translation>
    </message>
    <message>
      <source>Reste à régler : </source>
      <translation>Left to settle: </translation>
    </message>
    <message>
      <source>Mode de paiement *</source>
      <translation>Payment method *</translation>
    </message>
    <message>
      <source>Réception à confirmer : </source>
      <translation>Reception to confirm: </translation>
    </message>
    <message>
      <source> depuis </source>
      <translation> from </translation>
    </message>
    <message>
      <source>Rejeter le point</source>
      <translation>Reject the count</translation>
    </message>
    <message>
      <source>  •  ouverture </source>
      <translation>  •  opening </translation>
    </message>
    <message>
      <source>compté </source>
      <translation>counted </translation>
    </message>
    <message>
      <source>écart </source>
      <translation>gap </translation>
    </message>
    <message>
      <source>  (annulé)</source>
      <translation>  (cancelled)</translation>
    </message>
    <message>
      <source>  •  solde </source>
      <translation>  •  balance </translation>
    </message>
    <message>
      <source>Annuler le mouvement</source>
      <translation>Cancel the movement</translation>
    </message>
    <message>
      <source>Retour de fonds au coffre</source>
      <translation>Return of funds to the safe</translation>
    </message>
    <message>
      <source>Solde théorique : </source>
      <translation>Theoretical balance: </translation>
    </message>
    <message>
      <source>Fermer la session (comptage)</source>
      <translation>Close the session (count)</translation>
    </message>
    <message>
      <source>Théorique : </source>
      <translation>Theoretical: </translation>
    </message>
    <message>
      <source>Compté : </source>
      <translation>Counted: </translation>
    </message>
    <message>
      <source>Écart : </source>
      <translation>Gap: </translation>
    </message>
    <message>
      <source>Retour intégral obligatoire.</source>
      <translation>Full return required.</translation>
    </message>
    <message>
      <source>Point du guichet</source>
      <translation>Counter count</translation>
    </message>
    <message>
      <source>fermé</source>
      <translation>closed</translation>
    </message>
    <message>
      <source>Entrée d'espèces</source>
      <translation>Cash entry</translation>
    </message>
    <message>
      <source>Sortie d'espèces</source>
      <translation>Cash exit</translation>
    </message>
    <message>
      <source>Motif * (5 caractères minimum)</source>
      <translation>Reason * (5 characters minimum)</translation>
    </message>
    <message>
      <source>Pièce justificative</source>
      <translation>Supporting document</translation>
    </message>
    <message>
      <source>Montant physiquement compté *</source>
      <translation>Amount physically counted *</translation>
    </message>
    <message>
      <source>Motif de l'écart éventuel</source>
      <translation>Reason for any gap</translation>
    </message>
    <message>
      <source>Montant à retourner au coffre</source>
      <translation>Amount to return to the safe</translation>
    </message>
    <message>
      <source>Motif de l'écart</source>
      <translation>Reason for the gap</translation>
    </message>
    <message>
      <source>Vous n'êtes responsable d'aucun guichet.</source>
      <translation>You are not responsible for any counter.</translation>
    </message>
    <message>
      <source>  •  point en attente de validation</source>
      <translation>  •  count awaiting approval</translation>
    </message>
    <message>
      <source>Soumettre pour validation</source>
      <translation>Submit for approval</translation>
    </message>
    <message>
      <source>Motifs proposés lors des entrées et sorties d'espèces d'un guichet.</source>
      <translation>Reasons offered for cash entries and exits of a counter.</translation>
    </message>
    <message>
      <source> mouvement(s)</source>
      <translation> movement(s)</translation>
    </message>
    <message>
      <source>Les deux</source>
      <translation>Both</translation>
    </message>
    <message>
      <source>Active</source>
      <translation>Active</translation>
    </message>
    <message>
      <source>Sens</source>
      <translation>Direction</translation>
    </message>
    <message>
      <source>Annuler le transfert</source>
      <translation>Cancel the transfer</translation>
    </message>
    <message>
      <source>Transfert validé et exécuté avec succès.</source>
      <translation>Transfer approved and carried out.</translation>
    </message>
    <message>
      <source>Demande de transfert refusée.</source>
      <translation>Transfer request refused.</translation>
    </message>
    <message>
      <source>Réception confirmée avec succès.</source>
      <translation>Reception confirmed.</translation>
    </message>
    <message>
      <source>Transfert annulé avec succès.</source>
      <translation>Transfer cancelled.</translation>
    </message>
    <message>
      <source>Réceptionné</source>
      <translation>Received</translation>
    </message>
    <message>
      <source>Annulé</source>
      <translation>Cancelled</translation>
    </message>
    <message>
      <source>Créances clients (on me doit)</source>
      <translation>Customer receivables (owed to me)</translation>
    </message>
    <message>
      <source>Dettes fournisseurs (je dois)</source>
      <translation>Supplier payables (I owe)</translation>
    </message>
    <message>
      <source>Encaissements du mois</source>
      <translation>Receipts this month</translation>
    </message>
    <message>
      <source>Décaissements du mois</source>
      <translation>Payments this month</translation>
    </message>
    <message>
      <source>Derniers règlements clients</source>
      <translation>Latest customer settlements</translation>
    </message>
    <message>
      <source>Derniers règlements fournisseurs</source>
      <translation>Latest supplier settlements</translation>
    </message>
    <message>
      <source>Inactive</source>
      <translation>Inactive</translation>
    </message>
    <message>
      <source>Fusionnée</source>
      <translation>Merged</translation>
    </message>
    <message>
      <source>Numéro *</source>
      <translation>Number *</translation>
    </message>
    <message>
      <source>Capacité *</source>
      <translation>Capacity *</translation>
    </message>
    <message>
      <source>Zone</source>
      <translation>Zone</translation>
    </message>
    <message>
      <source>Modifier la table</source>
      <translation>Edit table</translation>
    </message>
    <message>
      <source>Tablettes service : </source>
      <translation>Service tablets: </translation>
    </message>
    <message>
      <source>illimité</source>
      <translation>unlimited</translation>
    </message>
    <message>
      <source>Aucune table.</source>
      <translation>No table.</translation>
    </message>
    <message>
      <source> place(s)</source>
      <translation> seat(s)</translation>
    </message>
    <message>
      <source>Zone </source>
      <translation>Zone </translation>
    </message>
    <message>
      <source>Table service</source>
      <translation>Service table</translation>
    </message>
    <message>
      <source>Réservation : </source>
      <translation>Reservation: </translation>
    </message>
    <message>
      <source>Tablette</source>
      <translation>Tablet</translation>
    </message>
    <message>
      <source>Supprimée le </source>
      <translation>Deleted on </translation>
    </message>
    <message>
      <source>Appareil : </source>
      <translation>Device: </translation>
    </message>
    <message>
      <source>Statut modifié.</source>
      <translation>Status changed.</translation>
    </message>
    <message>
      <source>Tablette renommée.</source>
      <translation>Tablet renamed.</translation>
    </message>
    <message>
      <source>Tablette libérée.</source>
      <translation>Tablet released.</translation>
    </message>
    <message>
      <source>Appareil déconnecté.</source>
      <translation>Device disconnected.</translation>
    </message>
    <message>
      <source>Table restaurée.</source>
      <translation>Table restored.</translation>
    </message>
    <message>
      <source>Table supprimée définitivement.</source>
      <translation>Table permanently deleted.</translation>
    </message>
    <message>
      <source>Table créée.</source>
      <translation>Table created.</translation>
    </message>
    <message>
      <source>Table modifiée.</source>
      <translation>Table updated.</translation>
    </message>
    <message>
      <source>Limite mise à jour.</source>
      <translation>Limit updated.</translation>
    </message>
    <message>
      <source>Libellé de la tablette</source>
      <translation>Tablet label</translation>
    </message>
    <message>
      <source>Limite de tablettes pour « Table Service » (vide = illimité)</source>
      <translation>Tablet limit for "Table Service" (empty = unlimited)</translation>
    </message>
    <message>
      <source>La table sera désactivée et placée dans la corbeille. Dépendances : </source>
      <translation>The table will be deactivated and moved to the bin. Dependencies: </translation>
    </message>
    <message>
      <source>. Les réservations à venir seront annulées.</source>
      <translation>. Upcoming reservations will be cancelled.</translation>
    </message>
    <message>
      <source>Supprimer définitivement </source>
      <translation>Permanently delete </translation>
    </message>
    <message>
      <source>Historique — </source>
      <translation>History — </translation>
    </message>
    <message>
      <source>système</source>
      <translation>system</translation>
    </message>
    <message>
      <source>QR code unique</source>
      <translation>Single QR code</translation>
    </message>
    <message>
      <source>Adresse du serveur Corvelle que les clients atteignent depuis leur téléphone (même réseau Wi-Fi), par exemple </source>
      <translation>Address of the Corvelle server that customers reach from their phone (same Wi-Fi network), for example </translation>
    </message>
    <message>
      <source>Stockage sécurisé indisponible sur ce poste.</source>
      <translation>Secure storage unavailable on this workstation.</translation>
    </message>
    <message>
      <source>La capacité est trop élevée.</source>
      <translation>The capacity is too high.</translation>
    </message>
    <message>
      <source>Table désactivée.</source>
      <translation>Table deactivated.</translation>
    </message>
    <message>
      <source>Impossible de supprimer une table actuellement occupée. Veuillez d'abord libérer la table.</source>
      <translation>Cannot delete a table that is currently occupied. Please free the table first.</translation>
    </message>
    <message>
      <source>Cette table est actuellement fusionnée avec une autre. Séparez-la d'abord.</source>
      <translation>This table is currently merged with another. Split it first.</translation>
    </message>
    <message>
      <source>Cette table est la table principale d'une fusion en cours. Séparez les tables fusionnées d'abord.</source>
      <translation>This table is the main table of an ongoing merge. Split the merged tables first.</translation>
    </message>
    <message>
      <source>Génération du QR code impossible.</source>
      <translation>QR code generation failed.</translation>
    </message>
    <message>
      <source>Non présenté</source>
      <translation>No-show</translation>
    </message>
    <message>
      <source>Le montant estimé est trop élevé.</source>
      <translation>The estimated amount is too high.</translation>
    </message>
    <message>
      <source>Table disponible.</source>
      <translation>Table available.</translation>
    </message>
    <message>
      <source>Numérotation occupée par un autre poste : réessayez.</source>
      <translation>Numbering busy on another workstation: try again.</translation>
    </message>
    <message>
      <source>La quantité est trop élevée.</source>
      <translation>The quantity is too high.</translation>
    </message>
    <message>
      <source>Ce composant a déjà été ajouté à ce plat</source>
      <translation>This component has already been added to this dish</translation>
    </message>
    <message>
      <source>Cet article a déjà été ajouté à ce menu</source>
      <translation>This item has already been added to this menu</translation>
    </message>
    <message>
      <source>Ce produit n'est pas un </source>
      <translation>This product is not a </translation>
    </message>
    <message>
      <source>Composant invalide ou non disponible</source>
      <translation>Invalid or unavailable component</translation>
    </message>
    <message>
      <source>Article invalide ou non disponible</source>
      <translation>Invalid or unavailable item</translation>
    </message>
    <message>
      <source>Le prix de vente est trop élevé.</source>
      <translation>The sale price is too high.</translation>
    </message>
    <message>
      <source>Ce produit est actuellement dans le panier d'une vente en cours. Attendez la validation ou l'annulation de cette vente avant de modifier sa composition.</source>
      <translation>This product is currently in the cart of a sale in progress. Wait for that sale to be validated or cancelled before changing its composition.</translation>
    </message>
    <message>
      <source>Colonne « </source>
      <translation>Column "</translation>
    </message>
    <message>
      <source> » absente : utilisez le modèle d'import.</source>
      <translation>" missing: use the import template.</translation>
    </message>
    <message>
      <source>Plats / menus introuvables : </source>
      <translation>Dishes / menus not found: </translation>
    </message>
    <message>
      <source>Composants introuvables : </source>
      <translation>Components not found: </translation>
    </message>
    <message>
      <source>Rapprochement approximatif : « </source>
      <translation>Approximate match: "</translation>
    </message>
    <message>
      <source>Le statut sélectionné est invalide.</source>
      <translation>The selected status is invalid.</translation>
    </message>
    <message>
      <source>Commandes passées sur la vitrine web : reçues par synchronisation, jamais créées ici. Vous ne pouvez que faire avancer leur statut.</source>
      <translation>Orders placed on the web storefront: received by synchronisation, never created here. You can only move their status forward.</translation>
    </message>
    <message>
      <source> article(s)</source>
      <translation> item(s)</translation>
    </message>
    <message>
      <source>Livraison : </source>
      <translation>Delivery: </translation>
    </message>
    <message>
      <source>Article ajouté au BL.</source>
      <translation>Item added to the delivery note.</translation>
    </message>
    <message>
      <source>Article ajouté à la commande.</source>
      <translation>Item added to the order.</translation>
    </message>
    <message>
      <source>Article retiré de la commande.</source>
      <translation>Item removed from the order.</translation>
    </message>
    <message>
      <source>Aucun des lots sélectionnés n'est plus démarquable (déjà traité entre-temps).</source>
      <translation>None of the selected batches can be written off any more (already processed meanwhile).</translation>
    </message>
    <message>
      <source>Aucune démarque n'a pu être enregistrée.</source>
      <translation>No write-off could be recorded.</translation>
    </message>
    <message>
      <source>BL validé avec succès.</source>
      <translation>Delivery note validated successfully.</translation>
    </message>
    <message>
      <source>BL validé.</source>
      <translation>Delivery note validated.</translation>
    </message>
    <message>
      <source>Ce bon de livraison est annulé.</source>
      <translation>This delivery note is cancelled.</translation>
    </message>
    <message>
      <source>Cette commande n'est pas disponible pour un bon de livraison.</source>
      <translation>This order is not available for a delivery note.</translation>
    </message>
    <message>
      <source>Cette demande a déjà été traitée.</source>
      <translation>This request has already been processed.</translation>
    </message>
    <message>
      <source>Commande supprimée.</source>
      <translation>Order deleted.</translation>
    </message>
    <message>
      <source>Commande validée.</source>
      <translation>Order validated.</translation>
    </message>
    <message>
      <source>Demande de mandat rejetée.</source>
      <translation>Mandate request rejected.</translation>
    </message>
    <message>
      <source>Démarque enregistrée avec succès.</source>
      <translation>Write-off recorded successfully.</translation>
    </message>
    <message>
      <source>Facture (BL) créée.</source>
      <translation>Invoice (delivery note) created.</translation>
    </message>
    <message>
      <source>Facture supprimée.</source>
      <translation>Invoice deleted.</translation>
    </message>
    <message>
      <source>Fournisseur activé.</source>
      <translation>Supplier activated.</translation>
    </message>
    <message>
      <source>Fournisseur ajouté avec succès.</source>
      <translation>Supplier added successfully.</translation>
    </message>
    <message>
      <source>Fournisseur désactivé.</source>
      <translation>Supplier deactivated.</translation>
    </message>
    <message>
      <source>Fournisseur mis à jour.</source>
      <translation>Supplier updated.</translation>
    </message>
    <message>
      <source>Fournisseur supprimé.</source>
      <translation>Supplier deleted.</translation>
    </message>
    <message>
      <source>Impossible d'annuler un BL déjà réglé : annulez d'abord ses règlements.</source>
      <translation>A settled delivery note cannot be cancelled: cancel its settlements first.</translation>
    </message>
    <message>
      <source>Impossible de supprimer un inventaire validé.</source>
      <translation>A validated inventory cannot be deleted.</translation>
    </message>
    <message>
      <source>Inventaire créé.</source>
      <translation>Inventory created.</translation>
    </message>
    <message>
      <source>Inventaire supprimé.</source>
      <translation>Inventory deleted.</translation>
    </message>
    <message>
      <source>Inventaire validé avec succès.</source>
      <translation>Inventory validated successfully.</translation>
    </message>
    <message>
      <source>Inventaire validé.</source>
      <translation>Inventory validated.</translation>
    </message>
    <message>
      <source>La date de l'inventaire n'est pas valide.</source>
      <translation>The inventory date is not valid.</translation>
    </message>
    <message>
      <source>La date du BL n'est pas valide.</source>
      <translation>The delivery note date is not valid.</translation>
    </message>
    <message>
      <source>La désignation est trop longue.</source>
      <translation>The designation is too long.</translation>
    </message>
    <message>
      <source>La quantité comptée ne peut pas être négative.</source>
      <translation>The counted quantity cannot be negative.</translation>
    </message>
    <message>
      <source>La quantité en stock ne peut être inférieure à la quantité à démarquer.</source>
      <translation>The stock quantity cannot be lower than the quantity to write off.</translation>
    </message>
    <message>
      <source>La quantité à retirer doit être au moins 1.</source>
      <translation>The quantity to remove must be at least 1.</translation>
    </message>
    <message>
      <source>Mandat clôturé — un nouveau mandat sera exigé pour tout inventaire ultérieur.</source>
      <translation>Mandate closed — a new mandate will be required for any later inventory.</translation>
    </message>
    <message>
      <source>Mandat introuvable.</source>
      <translation>Mandate not found.</translation>
    </message>
    <message>
      <source>Mandat supprimé de l'historique.</source>
      <translation>Mandate deleted from the history.</translation>
    </message>
    <message>
      <source>Modifications appliquées.</source>
      <translation>Changes applied.</translation>
    </message>
    <message>
      <source>Produit supprimé.</source>
      <translation>Product removed.</translation>
    </message>
    <message>
      <source>Quantité mise à jour pour ce produit.</source>
      <translation>Quantity updated for this product.</translation>
    </message>
    <message>
      <source>Quantité mise à jour.</source>
      <translation>Quantity updated.</translation>
    </message>
    <message>
      <source>Seul un mandat actif peut être clôturé.</source>
      <translation>Only an active mandate can be closed.</translation>
    </message>
    <message>
      <source>Seul un mandat clôturé ou annulé peut être supprimé.</source>
      <translation>Only a closed or rejected mandate can be deleted.</translation>
    </message>
    <message>
      <source>Seul un mandat clôturé peut être réactivé.</source>
      <translation>Only a closed mandate can be reactivated.</translation>
    </message>
    <message>
      <source>Sélectionnez au moins un mandat.</source>
      <translation>Select at least one mandate.</translation>
    </message>
    <message>
      <source>Veuillez sélectionner un motif.</source>
      <translation>Please select a reason.</translation>
    </message>
    <message>
      <source>Périme aujourd'hui</source>
      <translation>Expires today</translation>
    </message>
    <message>
      <source>Une autre opération sur cette vente est en cours, réessayez.</source>
      <translation>Another operation on this sale is in progress, try again.</translation>
    </message>
    <message>
      <source>Complément indisponible pour ce produit.</source>
      <translation>Complement not available for this product.</translation>
    </message>
    <message>
      <source>Cette vente n'est plus en attente.</source>
      <translation>This sale is no longer on hold.</translation>
    </message>
    <message>
      <source>Terminez ou mettez en attente la vente en cours avant d'en reprendre une autre.</source>
      <translation>Finish or hold the current sale before resuming another one.</translation>
    </message>
    <message>
      <source>Cette vente ne peut plus être supprimée.</source>
      <translation>This sale can no longer be deleted.</translation>
    </message>
    <message>
      <source>Vente mise en attente.</source>
      <translation>Sale put on hold.</translation>
    </message>
    <message>
      <source>Vente reprise.</source>
      <translation>Sale resumed.</translation>
    </message>
    <message>
      <source>Vente supprimée.</source>
      <translation>Sale deleted.</translation>
    </message>
    <message>
      <source>Quantité mise à jour avec succès</source>
      <translation>Quantity updated successfully</translation>
    </message>
    <message>
      <source>Magasin</source>
      <translation>Store</translation>
    </message>
    <message>
      <source>Filtre</source>
      <translation>Filter</translation>
    </message>
    <message>
      <source>TVA (%)</source>
      <translation>VAT (%)</translation>
    </message>
    <message>
      <source>Simple</source>
      <translation>Simple</translation>
    </message>
    <message>
      <source>Plat</source>
      <translation>Dish</translation>
    </message>
    <message>
      <source>Menu</source>
      <translation>Menu</translation>
    </message>
    <message>
      <source> • compte </source>
      <translation> • account </translation>
    </message>
    <message>
      <source>Aucun écart de caisse non justifié sur cette période.</source>
      <translation>No unjustified cash gap over this period.</translation>
    </message>
    <message>
      <source>Budget restant : </source>
      <translation>Remaining budget: </translation>
    </message>
    <message>
      <source>Participants mis à jour.</source>
      <translation>Participants updated.</translation>
    </message>
    <message>
      <source>Permission refusée : </source>
      <translation>Permission denied: </translation>
    </message>
    <message>
      <source>Supprimer la ligne</source>
      <translation>Delete the line</translation>
    </message>
    <message>
      <source>Supprimer la vente en cours ?</source>
      <translation>Delete the current sale?</translation>
    </message>
    <message>
      <source>Vente validée.</source>
      <translation>Sale validated.</translation>
    </message>
    <message>
      <source>Vente validée, mais la certification FNE a échoué : </source>
      <translation>Sale validated, but the FNE certification failed: </translation>
    </message>
    <message>
      <source>. Réessayez depuis « Ventes ».</source>
      <translation>. Try again from “Sales”.</translation>
    </message>
    <message>
      <source>Vente validée, mais la comptabilisation a échoué : </source>
      <translation>Sale validated, but posting failed: </translation>
    </message>
    <message>
      <source>. Corrigez-le dans Comptabilité → Comptes comptables, puis cliquez sur « Recomptabiliser ».</source>
      <translation>. Fix it in Accounting → Chart of accounts, then click “Post again”.</translation>
    </message>
    <message>
      <source>Ticket</source>
      <translation>Ticket</translation>
    </message>
    <message>
      <source>Ticket </source>
      <translation>Ticket </translation>
    </message>
    <message>
      <source>Imprimante du tiroir-caisse</source>
      <translation>Cash drawer printer</translation>
    </message>
    <message>
      <source>Nom de l'imprimante (celle qui commande le tiroir)</source>
      <translation>Printer name (the one that drives the drawer)</translation>
    </message>
    <message>
      <source>Session de </source>
      <translation>Session of </translation>
    </message>
    <message>
      <source>. Saisissez votre mot de passe pour continuer.</source>
      <translation>. Type your password to continue.</translation>
    </message>
    <message>
      <source> article(s) actualisé(s) au tarif en vigueur.</source>
      <translation> item(s) updated to the current price.</translation>
    </message>
    <message>
      <source>Aucun contexte spécifique</source>
      <translation>No specific context</translation>
    </message>
    <message>
      <source>Aucun serveur</source>
      <translation>No server</translation>
    </message>
    <message>
      <source>Serveur</source>
      <translation>Server</translation>
    </message>
    <message>
      <source>Précommande enregistrée : code </source>
      <translation>Pre-order saved: code </translation>
    </message>
    <message>
      <source>Précommande récupérée.</source>
      <translation>Pre-order retrieved.</translation>
    </message>
    <message>
      <source>Nom ou code du produit</source>
      <translation>Product name or code</translation>
    </message>
    <message>
      <source>stock</source>
      <translation>stock</translation>
    </message>
    <message>
      <source>article(s)</source>
      <translation>item(s)</translation>
    </message>
    <message>
      <source>Nom ou code du client</source>
      <translation>Customer name or code</translation>
    </message>
    <message>
      <source>Tarif modifié depuis l'ajout au panier</source>
      <translation>Price changed since added to the cart</translation>
    </message>
    <message>
      <source>Conserver l'ancien prix</source>
      <translation>Keep the old price</translation>
    </message>
    <message>
      <source>Total de la ligne</source>
      <translation>Line total</translation>
    </message>
    <message>
      <source>Réimprimer</source>
      <translation>Reprint</translation>
    </message>
    <message>
      <source>Document enregistré : </source>
      <translation>Document saved: </translation>
    </message>
    <message>
      <source>(aucune carte réseau)</source>
      <translation>(no network card)</translation>
    </message>
    <message>
      <source>Actif sur le port </source>
      <translation>Active on port </translation>
    </message>
    <message>
      <source>Désactivé</source>
      <translation>Off</translation>
    </message>
    <message>
      <source>Adresse : </source>
      <translation>Address: </translation>
    </message>
    <message>
      <source>Jeton : </source>
      <translation>Token: </translation>
    </message>
    <message>
      <source>Impossible d'écouter sur le port </source>
      <translation>Cannot listen on port </translation>
    </message>
    <message>
      <source>). Un autre programme l'utilise peut-être, ou le pare-feu bloque.</source>
      <translation>). Another program may be using it, or the firewall blocks it.</translation>
    </message>
    <message>
      <source>Le port doit être compris entre 1024 et 65535.</source>
      <translation>The port must be between 1024 and 65535.</translation>
    </message>
    <message>
      <source>Garder pour les ventes suivantes</source>
      <translation>Keep for the next sales</translation>
    </message>
    <message>
      <source>Veuillez saisir un code promo</source>
      <translation>Please enter a promo code</translation>
    </message>
    <message>
      <source>Le panier est vide</source>
      <translation>The cart is empty</translation>
    </message>
    <message>
      <source>Code promo invalide ou expiré</source>
      <translation>Invalid or expired promo code</translation>
    </message>
    <message>
      <source>Cette promotion est appliquée à une vente en cours. Vous ne pouvez pas la supprimer.</source>
      <translation>This promotion is applied to a sale in progress. You cannot delete it.</translation>
    </message>
    <message>
      <source>Cette promotion ne peut pas être appliquée à ce panier</source>
      <translation>This promotion cannot be applied to this cart</translation>
    </message>
    <message>
      <source>Prix unitaire négocié avec succès</source>
      <translation>Unit price negotiated successfully</translation>
    </message>
    <message>
      <source>Prix total négocié avec succès</source>
      <translation>Line total negotiated successfully</translation>
    </message>
    <message>
      <source>Serveur de la vente modifié.</source>
      <translation>Sale server changed.</translation>
    </message>
    <message>
      <source>Contexte de vente modifié.</source>
      <translation>Sales context changed.</translation>
    </message>
    <message>
      <source>Article offert</source>
      <translation>Free item</translation>
    </message>
    <message>
      <source>Stock non vérifié (gestion de stock désactivée)</source>
      <translation>Stock not checked (stock management off)</translation>
    </message>
    <message>
      <source>Disponible depuis le stock préparé à l'avance</source>
      <translation>Available from the stock prepared in advance</translation>
    </message>
    <message>
      <source>Un composant n'existe plus dans la base de données !</source>
      <translation>A component no longer exists in the database!</translation>
    </message>
    <message>
      <source>   •   Total TTC </source>
      <translation>   •   Total incl. VAT </translation>
    </message>
    <message>
      <source>  •  PU TTC </source>
      <translation>  •  Unit price incl. VAT </translation>
    </message>
    <message>
      <source>  •  Valeur </source>
      <translation>  •  Value </translation>
    </message>
    <message>
      <source>  •  clôturé le </source>
      <translation>  •  closed on </translation>
    </message>
    <message>
      <source>  •  validé par </source>
      <translation>  •  validated by </translation>
    </message>
    <message>
      <source>  •  Écarts +</source>
      <translation>  •  Gaps +</translation>
    </message>
    <message>
      <source> BL — page </source>
      <translation> delivery note(s) — page </translation>
    </message>
    <message>
      <source> Comptabilisation de l'écart impossible : </source>
      <translation> Variance posting not possible: </translation>
    </message>
    <message>
      <source> Contre-passation impossible : </source>
      <translation> Reversal not possible: </translation>
    </message>
    <message>
      <source> Produits non reconnus : </source>
      <translation> Products not recognised: </translation>
    </message>
    <message>
      <source> TTC</source>
      <translation> incl. VAT</translation>
    </message>
    <message>
      <source> commande(s)  •  page </source>
      <translation> order(s)  •  page </translation>
    </message>
    <message>
      <source> déjà périmé(s)</source>
      <translation> already expired</translation>
    </message>
    <message>
      <source> et ses articles seront supprimés.</source>
      <translation> and its items will be deleted.</translation>
    </message>
    <message>
      <source> ignoré(s) (en attente ou actif)</source>
      <translation> ignored (pending or active)</translation>
    </message>
    <message>
      <source> inventaire(s)</source>
      <translation> inventory(ies)</translation>
    </message>
    <message>
      <source> le </source>
      <translation> on </translation>
    </message>
    <message>
      <source> ligne(s) ignorée(s)</source>
      <translation> row(s) ignored</translation>
    </message>
    <message>
      <source> lot(s) — </source>
      <translation> batch(es) — </translation>
    </message>
    <message>
      <source> mandat(s) supprimé(s)</source>
      <translation> mandate(s) deleted</translation>
    </message>
    <message>
      <source> mouvement(s) — page </source>
      <translation> movement(s) — page </translation>
    </message>
    <message>
      <source> produit(s) ajouté(s)</source>
      <translation> product(s) added</translation>
    </message>
    <message>
      <source> Écriture d'achat impossible : </source>
      <translation> Purchase entry not possible: </translation>
    </message>
    <message>
      <source> • seuil </source>
      <translation> • threshold </translation>
    </message>
    <message>
      <source> • à commander </source>
      <translation> • to order </translation>
    </message>
    <message>
      <source>Appareil inconnu</source>
      <translation>Unknown device</translation>
    </message>
    <message>
      <source>Aucun mandat actif.</source>
      <translation>No active mandate.</translation>
    </message>
    <message>
      <source>Aucun mandat dans l'historique.</source>
      <translation>No mandate in the history.</translation>
    </message>
    <message>
      <source>Aucun produit actif n'est en stock critique.</source>
      <translation>No active product is in critical stock.</translation>
    </message>
    <message>
      <source>Aucune demande en attente.</source>
      <translation>No pending request.</translation>
    </message>
    <message>
      <source>Aucune ligne importée : aucun produit du fichier n'a été reconnu.</source>
      <translation>No row imported: no product of the file was recognised.</translation>
    </message>
    <message>
      <source>BL</source>
      <translation>Delivery note</translation>
    </message>
    <message>
      <source>BL en cours</source>
      <translation>Delivery in progress</translation>
    </message>
    <message>
      <source>Bons de livraison</source>
      <translation>Delivery notes</translation>
    </message>
    <message>
      <source>Clôturé</source>
      <translation>Closed</translation>
    </message>
    <message>
      <source>Cmd : </source>
      <translation>Ordered: </translation>
    </message>
    <message>
      <source>Code : </source>
      <translation>Code: </translation>
    </message>
    <message>
      <source>Code-barre</source>
      <translation>Barcode</translation>
    </message>
    <message>
      <source>Commandes fournisseurs</source>
      <translation>Supplier orders</translation>
    </message>
    <message>
      <source>Commune</source>
      <translation>Town</translation>
    </message>
    <message>
      <source>Compter</source>
      <translation>Count</translation>
    </message>
    <message>
      <source>Contact</source>
      <translation>Contact</translation>
    </message>
    <message>
      <source>Date de la commande</source>
      <translation>Order date</translation>
    </message>
    <message>
      <source>Date de la commande : </source>
      <translation>Order date: </translation>
    </message>
    <message>
      <source>Date du BL</source>
      <translation>Delivery note date</translation>
    </message>
    <message>
      <source>Date du BL : </source>
      <translation>Delivery note date: </translation>
    </message>
    <message>
      <source>Demandes en attente</source>
      <translation>Pending requests</translation>
    </message>
    <message>
      <source>Demandé par </source>
      <translation>Requested by </translation>
    </message>
    <message>
      <source>Démarquer la sélection (</source>
      <translation>Write off the selection (</translation>
    </message>
    <message>
      <source>Détails</source>
      <translation>Details</translation>
    </message>
    <message>
      <source>Importer un inventaire</source>
      <translation>Import an inventory</translation>
    </message>
    <message>
      <source>Inventaire importé avec succès : </source>
      <translation>Inventory imported successfully: </translation>
    </message>
    <message>
      <source>Inventaires</source>
      <translation>Inventories</translation>
    </message>
    <message>
      <source>Livrée</source>
      <translation>Delivered</translation>
    </message>
    <message>
      <source>Mandats actifs</source>
      <translation>Active mandates</translation>
    </message>
    <message>
      <source>Modifier le fournisseur</source>
      <translation>Edit the supplier</translation>
    </message>
    <message>
      <source>Montant HT</source>
      <translation>Amount excl. VAT</translation>
    </message>
    <message>
      <source>Montant TTC</source>
      <translation>Amount incl. VAT</translation>
    </message>
    <message>
      <source>Mouvement</source>
      <translation>Movement</translation>
    </message>
    <message>
      <source>N° BL</source>
      <translation>Delivery note no.</translation>
    </message>
    <message>
      <source>Objet</source>
      <translation>Object</translation>
    </message>
    <message>
      <source>Opérateur</source>
      <translation>Operator</translation>
    </message>
    <message>
      <source>Qté retirée</source>
      <translation>Qty removed</translation>
    </message>
    <message>
      <source>Quantité après</source>
      <translation>Quantity after</translation>
    </message>
    <message>
      <source>Quantité avant</source>
      <translation>Quantity before</translation>
    </message>
    <message>
      <source>Quantités</source>
      <translation>Quantities</translation>
    </message>
    <message>
      <source>Supprimer l'inventaire</source>
      <translation>Delete the inventory</translation>
    </message>
    <message>
      <source>Valider l'inventaire</source>
      <translation>Validate the inventory</translation>
    </message>
    <message>
      <source>Écart négatif</source>
      <translation>Negative gap</translation>
    </message>
    <message>
      <source>Écart positif</source>
      <translation>Positive gap</translation>
    </message>
    <message>
      <source>Écriture comptable non générée : </source>
      <translation>Accounting entry not generated: </translation>
    </message>
    <message>
      <source>code</source>
      <translation>code</translation>
    </message>
    <message>
      <source>produit</source>
      <translation>product</translation>
    </message>
    <message>
      <source>quantite</source>
      <translation>quantity</translation>
    </message>
    <message>
      <source>motif</source>
      <translation>reason</translation>
    </message>
    <message>
      <source>operateur</source>
      <translation>operator</translation>
    </message>
    <message>
      <source>date</source>
      <translation>date</translation>
    </message>
    <message>
      <source>Du </source>
      <translation>From </translation>
    </message>
    <message>
      <source>Au </source>
      <translation>To </translation>
    </message>
    <message>
      <source>Nouveau fournisseur</source>
      <translation>New supplier</translation>
    </message>
    <message>
      <source>CNPS</source>
      <translation>CNPS</translation>
    </message>
    <message>
      <source>Date d'application</source>
      <translation>Effective date</translation>
    </message>
    <message>
      <source>Salaire horaire par défaut</source>
      <translation>Default hourly wage</translation>
    </message>
    <message>
      <source>Salaire journalier par défaut</source>
      <translation>Default daily wage</translation>
    </message>
    <message>
      <source>Jours ouvrés par mois (1 à 31)</source>
      <translation>Working days per month (1 to 31)</translation>
    </message>
    <message>
      <source>Heures de travail par jour (1 à 24)</source>
      <translation>Working hours per day (1 to 24)</translation>
    </message>
    <message>
      <source>Heure d'arrivée prévue (HH:MM)</source>
      <translation>Expected arrival time (HH:MM)</translation>
    </message>
    <message>
      <source>Arrondi (aucun / superieur / inferieur / plus_proche)</source>
      <translation>Rounding (aucun / superieur / inferieur / plus_proche)</translation>
    </message>
    <message>
      <source>Unité d'arrondi</source>
      <translation>Rounding unit</translation>
    </message>
    <message>
      <source>Jour de paie (1 à 31)</source>
      <translation>Pay day (1 to 31)</translation>
    </message>
    <message>
      <source>Régimes de rattachement actifs</source>
      <translation>Attachment regimes active</translation>
    </message>
    <message>
      <source>Tranche max</source>
      <translation>Bracket max</translation>
    </message>
    <message>
      <source>Tranche min</source>
      <translation>Bracket min</translation>
    </message>
    <message>
      <source>Taux (%)</source>
      <translation>Rate (%)</translation>
    </message>
    <message>
      <source>Part déductible</source>
      <translation>Deductible part</translation>
    </message>
    <message>
      <source>Taux employeur (%)</source>
      <translation>Employer rate (%)</translation>
    </message>
    <message>
      <source>Taux employé (%)</source>
      <translation>Employee rate (%)</translation>
    </message>
    <message>
      <source>Plafond</source>
      <translation>Ceiling</translation>
    </message>
    <message>
      <source>Abattement (%)</source>
      <translation>Base percentage (%)</translation>
    </message>
    <message>
      <source>Base (brut / brut_imposable)</source>
      <translation>Base (brut / brut_imposable)</translation>
    </message>
    <message>
      <source>Montant fixe employeur</source>
      <translation>Fixed employer amount</translation>
    </message>
    <message>
      <source>Montant fixe employé</source>
      <translation>Fixed employee amount</translation>
    </message>
    <message>
      <source>Fixe par enfant employeur</source>
      <translation>Fixed employer amount per child</translation>
    </message>
    <message>
      <source>Enfants à part employeur (maximum)</source>
      <translation>Children with an employer share (maximum)</translation>
    </message>
    <message>
      <source>Fixe par enfant employé</source>
      <translation>Fixed employee amount per child</translation>
    </message>
    <message>
      <source>Compte de charge employeur</source>
      <translation>Employer charge account</translation>
    </message>
    <message>
      <source>Compte de l'organisme</source>
      <translation>Body's account</translation>
    </message>
    <message>
      <source>Nombre de parts</source>
      <translation>Number of parts</translation>
    </message>
    <message>
      <source>Montant du crédit</source>
      <translation>Credit amount</translation>
    </message>
    <message>
      <source>Taux salarié (%)</source>
      <translation>Employee rate (%)</translation>
    </message>
    <message>
      <source>Taux assurance (%)</source>
      <translation>Insurance rate (%)</translation>
    </message>
    <message>
      <source>Taux accident du travail (%)</source>
      <translation>Work accident rate (%)</translation>
    </message>
    <message>
      <source>Type (normal / nuit / weekend / jour_ferie)</source>
      <translation>Type (normal / nuit / weekend / jour_ferie)</translation>
    </message>
    <message>
      <source>Circuit</source>
      <translation>Circuit</translation>
    </message>
    <message>
      <source>Niveau (1 à 10)</source>
      <translation>Level (1 to 10)</translation>
    </message>
    <message>
      <source>Rôle (responsable / rh / direction)</source>
      <translation>Role (responsable / rh / direction)</translation>
    </message>
    <message>
      <source>Libellé du niveau</source>
      <translation>Level label</translation>
    </message>
    <message>
      <source> bulletin(s) généré(s).</source>
      <translation> payslip(s) generated.</translation>
    </message>
    <message>
      <source> Erreurs : </source>
      <translation> Errors: </translation>
    </message>
    <message>
      <source>Paiement du salaire — </source>
      <translation>Salary payment — </translation>
    </message>
    <message>
      <source>Salaire brut : </source>
      <translation>Gross salary: </translation>
    </message>
    <message>
      <source>Charges patronales : </source>
      <translation>Employer charges: </translation>
    </message>
    <message>
      <source>NET À PAYER : </source>
      <translation>NET PAY: </translation>
    </message>
    <message>
      <source>Impression groupée (</source>
      <translation>Group print (</translation>
    </message>
    <message>
      <source> bulletin(s))</source>
      <translation> payslip(s))</translation>
    </message>
    <message>
      <source>Net total : </source>
      <translation>Net total: </translation>
    </message>
    <message>
      <source>Bulletin </source>
      <translation>Payslip </translation>
    </message>
    <message>
      <source> — net </source>
      <translation> — net </translation>
    </message>
    <message>
      <source>Brut </source>
      <translation>Gross </translation>
    </message>
    <message>
      <source> • ITS </source>
      <translation> • ITS </translation>
    </message>
    <message>
      <source> • cotisations </source>
      <translation> • contributions </translation>
    </message>
    <message>
      <source> • autres retenues </source>
      <translation> • other deductions </translation>
    </message>
    <message>
      <source> — matricule </source>
      <translation> — staff number </translation>
    </message>
    <message>
      <source> : restant </source>
      <translation>: remaining </translation>
    </message>
    <message>
      <source>Soldes de congé</source>
      <translation>Leave balances</translation>
    </message>
    <message>
      <source>Mes demandes de congé</source>
      <translation>My leave requests</translation>
    </message>
    <message>
      <source>Mes absences</source>
      <translation>My absences</translation>
    </message>
    <message>
      <source>Mes bulletins de paie</source>
      <translation>My payslips</translation>
    </message>
    <message>
      <source> — note </source>
      <translation> — score </translation>
    </message>
    <message>
      <source>Mes contrats</source>
      <translation>My contracts</translation>
    </message>
    <message>
      <source>Mes évaluations</source>
      <translation>My evaluations</translation>
    </message>
    <message>
      <source>Demande de congé</source>
      <translation>Leave request</translation>
    </message>
    <message>
      <source>Demande de congé envoyée.</source>
      <translation>Leave request sent.</translation>
    </message>
    <message>
      <source>Congés en attente : </source>
      <translation>Pending leave: </translation>
    </message>
    <message>
      <source>Lier mon compte à une fiche employé</source>
      <translation>Link my account to an employee record</translation>
    </message>
    <message>
      <source>Fiche employé</source>
      <translation>Employee record</translation>
    </message>
    <message>
      <source>Déclarée le </source>
      <translation>Declared on </translation>
    </message>
    <message>
      <source> • payée</source>
      <translation> • paid</translation>
    </message>
    <message>
      <source> bulletin(s) • </source>
      <translation> payslip(s) • </translation>
    </message>
    <message>
      <source>Part salariale</source>
      <translation>Employee share</translation>
    </message>
    <message>
      <source> • Part patronale </source>
      <translation> • Employer share </translation>
    </message>
    <message>
      <source>Salarial </source>
      <translation>Employee </translation>
    </message>
    <message>
      <source> • patronal </source>
      <translation> • employer </translation>
    </message>
    <message>
      <source> • déclarée le </source>
      <translation> • declared on </translation>
    </message>
    <message>
      <source> par </source>
      <translation> by </translation>
    </message>
    <message>
      <source> • payée le </source>
      <translation> • paid on </translation>
    </message>
    <message>
      <source>Déclaration payée</source>
      <translation>Declaration paid</translation>
    </message>
    <message>
      <source>Référence du paiement</source>
      <translation>Payment reference</translation>
    </message>
    <message>
      <source> bulletin(s)</source>
      <translation> payslip(s)</translation>
    </message>
    <message>
      <source>Paramètres de paie</source>
      <translation>Payroll settings</translation>
    </message>
    <message>
      <source>Cachet</source>
      <translation>Stamp</translation>
    </message>
    <message>
      <source>Signature du responsable</source>
      <translation>Signatory's signature</translation>
    </message>
    <message>
      <source>Régimes exemptés : </source>
      <translation>Exempted regimes: </translation>
    </message>
    <message>
      <source>Régimes exemptés (identifiants séparés par des virgules : </source>
      <translation>Exempted regimes (ids separated by commas: </translation>
    </message>
    <message>
      <source>Modifier — </source>
      <translation>Edit — </translation>
    </message>
    <message>
      <source>Ajouter — </source>
      <translation>Add — </translation>
    </message>
    <message>
      <source>Demandé le </source>
      <translation>Requested on </translation>
    </message>
    <message>
      <source>Demandée le </source>
      <translation>Requested on </translation>
    </message>
    <message>
      <source>Échéance </source>
      <translation>Instalment </translation>
    </message>
    <message>
      <source>Durée (mois)</source>
      <translation>Duration (months)</translation>
    </message>
    <message>
      <source>Taux d'intérêt (%)</source>
      <translation>Interest rate (%)</translation>
    </message>
    <message>
      <source>Modifier la demande</source>
      <translation>Edit the request</translation>
    </message>
    <message>
      <source>Demande d'avance</source>
      <translation>Advance request</translation>
    </message>
    <message>
      <source>Modifier l'avance</source>
      <translation>Edit the advance</translation>
    </message>
    <message>
      <source>Bulletins de paie </source>
      <translation>Payslips </translation>
    </message>
    <message>
      <source>Mode (</source>
      <translation>Mode (</translation>
    </message>
    <message>
      <source>Payé</source>
      <translation>Paid</translation>
    </message>
    <message>
      <source>Déduite</source>
      <translation>Deducted</translation>
    </message>
    <message>
      <source>Soldé</source>
      <translation>Settled</translation>
    </message>
    <message>
      <source>Mode</source>
      <translation>Mode</translation>
    </message>
    <message>
      <source>  •  réf. </source>
      <translation>  •  ref. </translation>
    </message>
    <message>
      <source>  •  stock restitué</source>
      <translation>  •  stock restored</translation>
    </message>
    <message>
      <source> ? Le stock sera restitué et les écritures comptables contre-passées.</source>
      <translation>? The stock will be restored and the accounting entries reversed.</translation>
    </message>
    <message>
      <source> Contre-passation comptable impossible : </source>
      <translation> Accounting reversal impossible: </translation>
    </message>
    <message>
      <source> client(s)</source>
      <translation> customer(s)</translation>
    </message>
    <message>
      <source> de </source>
      <translation> of </translation>
    </message>
    <message>
      <source> devis</source>
      <translation> quote(s)</translation>
    </message>
    <message>
      <source> vente(s)</source>
      <translation> sale(s)</translation>
    </message>
    <message>
      <source> — page </source>
      <translation> — page </translation>
    </message>
    <message>
      <source> • stock </source>
      <translation> • stock </translation>
    </message>
    <message>
      <source>Article retiré du devis.</source>
      <translation>Item removed from the quote.</translation>
    </message>
    <message>
      <source>Articles mis à jour.</source>
      <translation>Items updated.</translation>
    </message>
    <message>
      <source>Aucune vente directe.</source>
      <translation>No direct sale.</translation>
    </message>
    <message>
      <source>Certification FNE — ticket </source>
      <translation>FNE certification — ticket </translation>
    </message>
    <message>
      <source>Certification échouée : </source>
      <translation>Certification failed: </translation>
    </message>
    <message>
      <source>Certifier maintenant</source>
      <translation>Certify now</translation>
    </message>
    <message>
      <source>Réessayer la certification</source>
      <translation>Retry the certification</translation>
    </message>
    <message>
      <source>Cette vente est certifiée FNE : aucun avoir ne sera transmis au service.</source>
      <translation>This sale is FNE-certified: no credit note will be sent to the service.</translation>
    </message>
    <message>
      <source>La tentative précédente a pu aboutir auprès du service FNE. Réessayer quand même ?</source>
      <translation>The previous attempt may have succeeded with the FNE service. Retry anyway?</translation>
    </message>
    <message>
      <source>Cette vente est déjà validée.</source>
      <translation>This sale is already validated.</translation>
    </message>
    <message>
      <source>Client créé avec succès.</source>
      <translation>Customer created successfully.</translation>
    </message>
    <message>
      <source>Client mis à jour.</source>
      <translation>Customer updated.</translation>
    </message>
    <message>
      <source>Client occasionnel</source>
      <translation>Walk-in customer</translation>
    </message>
    <message>
      <source>Code de précommande : </source>
      <translation>Pre-order code: </translation>
    </message>
    <message>
      <source>Comptabilisation impossible : </source>
      <translation>Posting impossible: </translation>
    </message>
    <message>
      <source>Date de validation</source>
      <translation>Validation date</translation>
    </message>
    <message>
      <source>Devis créé.</source>
      <translation>Quote created.</translation>
    </message>
    <message>
      <source>Facture</source>
      <translation>Invoice</translation>
    </message>
    <message>
      <source>certifiée</source>
      <translation>certified</translation>
    </message>
    <message>
      <source>erreur</source>
      <translation>error</translation>
    </message>
    <message>
      <source>Fidélité de </source>
      <translation>Loyalty of </translation>
    </message>
    <message>
      <source>N° de ticket...</source>
      <translation>Ticket no....</translation>
    </message>
    <message>
      <source>Impossible d'ajouter des produits à une vente déjà validée.</source>
      <translation>Cannot add products to a sale already validated.</translation>
    </message>
    <message>
      <source>Impossible de générer un code client unique.</source>
      <translation>Cannot generate a unique customer code.</translation>
    </message>
    <message>
      <source>Impossible de modifier une vente déjà validée.</source>
      <translation>Cannot change a sale already validated.</translation>
    </message>
    <message>
      <source>Impossible de supprimer un article d'une vente validée.</source>
      <translation>Cannot remove an item from a validated sale.</translation>
    </message>
    <message>
      <source>Impossible de supprimer une vente validée.</source>
      <translation>Cannot delete a validated sale.</translation>
    </message>
    <message>
      <source>Informations du devis</source>
      <translation>Quote details</translation>
    </message>
    <message>
      <source>Informations du devis mises à jour.</source>
      <translation>Quote details updated.</translation>
    </message>
    <message>
      <source>Modifications enregistrées.</source>
      <translation>Changes saved.</translation>
    </message>
    <message>
      <source>Modifier le client</source>
      <translation>Edit the customer</translation>
    </message>
    <message>
      <source>Montant électronique</source>
      <translation>Electronic amount</translation>
    </message>
    <message>
      <source>Moyen électronique</source>
      <translation>Electronic means</translation>
    </message>
    <message>
      <source>Non validée</source>
      <translation>Not validated</translation>
    </message>
    <message>
      <source>Nouveau client (nom)</source>
      <translation>New customer (name)</translation>
    </message>
    <message>
      <source>N° de vente, client, vendeur</source>
      <translation>Sale no., customer, seller</translation>
    </message>
    <message>
      <source>N° vente</source>
      <translation>Sale no.</translation>
    </message>
    <message>
      <source>Paiement</source>
      <translation>Payment</translation>
    </message>
    <message>
      <source>Points</source>
      <translation>Points</translation>
    </message>
    <message>
      <source>Sans client</source>
      <translation>No customer</translation>
    </message>
    <message>
      <source>Type de client</source>
      <translation>Customer type</translation>
    </message>
    <message>
      <source>Vente </source>
      <translation>Sale </translation>
    </message>
    <message>
      <source>Vente certifiée (réf. </source>
      <translation>Sale certified (ref. </translation>
    </message>
    <message>
      <source>Vente directe</source>
      <translation>Direct sale</translation>
    </message>
    <message>
      <source>Vente directe créée.</source>
      <translation>Direct sale created.</translation>
    </message>
    <message>
      <source>Annuler la vente </source>
      <translation>Cancel the sale </translation>
    </message>
    <message>
      <source>Carte de fidélité — </source>
      <translation>Loyalty card — </translation>
    </message>
    <message>
      <source>Cartes de fidélité (</source>
      <translation>Loyalty cards (</translation>
    </message>
    <message>
      <source> RÉSULTAT(S)</source>
      <translation> RESULT(S)</translation>
    </message>
    <message>
      <source>Rapport impossible : </source>
      <translation>Report failed: </translation>
    </message>
    <message>
      <source>Choisir une date</source>
      <translation>Choose a date</translation>
    </message>
    <message>
      <source> ligne(s)</source>
      <translation> row(s)</translation>
    </message>
    <message>
      <source>Rapport exporté : </source>
      <translation>Report exported: </translation>
    </message>
    <message>
      <source>État financier exporté : </source>
      <translation>Financial statement exported: </translation>
    </message>
    <message>
      <source>Plusieurs mots = tous doivent être présents (sans accents, fautes légères tolérées).</source>
      <translation>Several words = all must be present (accents ignored, small typos tolerated).</translation>
    </message>
    <message>
      <source>colonne:valeur  → cherche dans une colonne (ex. client:brosque)</source>
      <translation>column:value  → searches one column (e.g. client:brosque)</translation>
    </message>
    <message>
      <source>&gt;1000  &lt;=50  =0  → comparaisons sur les nombres (total:&gt;1000)</source>
      <translation>&gt;1000  &lt;=50  =0  → number comparisons (total:&gt;1000)</translation>
    </message>
    <message>
      <source>500..2000  → intervalle</source>
      <translation>500..2000  → range</translation>
    </message>
    <message>
      <source>-mot ou !mot  → exclut les lignes contenant ce mot</source>
      <translation>-word or word after "!"  → leaves out the rows holding this word</translation>
    </message>
    <message>
      <source>"deux mots"  → expression exacte</source>
      <translation>"two words"  → exact phrase</translation>
    </message>
    <message>
      <source>Cliquez sur un titre de colonne pour trier.</source>
      <translation>Click a column title to sort.</translation>
    </message>
    <message>
      <source>Marges et bénéfices</source>
      <translation>Margins and profits</translation>
    </message>
    <message>
      <source>Stocks</source>
      <translation>Stock</translation>
    </message>
    <message>
      <source>Vendeurs et caisse</source>
      <translation>Sellers and till</translation>
    </message>
    <message>
      <source>Ventes du jour</source>
      <translation>Sales of the day</translation>
    </message>
    <message>
      <source>Ventes de la semaine</source>
      <translation>Sales of the week</translation>
    </message>
    <message>
      <source>Ventes du mois</source>
      <translation>Sales of the month</translation>
    </message>
    <message>
      <source>Ventes de l'année</source>
      <translation>Sales of the year</translation>
    </message>
    <message>
      <source>Ventes sur une période</source>
      <translation>Sales over a period</translation>
    </message>
    <message>
      <source>Meilleurs produits vendus</source>
      <translation>Best-selling products</translation>
    </message>
    <message>
      <source>Ventes en cours</source>
      <translation>Open sales</translation>
    </message>
    <message>
      <source>Chiffre d'affaires par mois</source>
      <translation>Revenue by month</translation>
    </message>
    <message>
      <source>Marge par vente</source>
      <translation>Margin by sale</translation>
    </message>
    <message>
      <source>Marge par produit</source>
      <translation>Margin by product</translation>
    </message>
    <message>
      <source>Bénéfices par mois</source>
      <translation>Profits by month</translation>
    </message>
    <message>
      <source>Meilleurs mois (3 dernières années)</source>
      <translation>Best months (last 3 years)</translation>
    </message>
    <message>
      <source>Stock actuel</source>
      <translation>Current stock</translation>
    </message>
    <message>
      <source>Stock en alerte</source>
      <translation>Stock alerts</translation>
    </message>
    <message>
      <source>Produits par catégorie</source>
      <translation>Products by category</translation>
    </message>
    <message>
      <source>Inventaire complet</source>
      <translation>Full inventory</translation>
    </message>
    <message>
      <source>Performance des vendeurs</source>
      <translation>Sellers' performance</translation>
    </message>
    <message>
      <source>Sessions de caisse</source>
      <translation>Till sessions</translation>
    </message>
    <message>
      <source>Journées</source>
      <translation>Sales days</translation>
    </message>
    <message>
      <source>Répartition des paiements</source>
      <translation>Payment breakdown</translation>
    </message>
    <message>
      <source>Historique des paiements</source>
      <translation>Payment history</translation>
    </message>
    <message>
      <source>Modes de règlement (année)</source>
      <translation>Payment methods (year)</translation>
    </message>
    <message>
      <source>Liste des annulations</source>
      <translation>Cancellations list</translation>
    </message>
    <message>
      <source>Statistiques des annulations</source>
      <translation>Cancellation statistics</translation>
    </message>
    <message>
      <source>Achats par fournisseur (bons de livraison)</source>
      <translation>Purchases by supplier (delivery notes)</translation>
    </message>
    <message>
      <source>Détail des achats par produit</source>
      <translation>Purchase details by product</translation>
    </message>
    <message>
      <source>Liste des dépenses</source>
      <translation>Expenses list</translation>
    </message>
    <message>
      <source>Dépenses par catégorie</source>
      <translation>Expenses by category</translation>
    </message>
    <message>
      <source>Dépenses par jour</source>
      <translation>Expenses by day</translation>
    </message>
    <message>
      <source>Clients les plus fidèles</source>
      <translation>Most loyal customers</translation>
    </message>
    <message>
      <source>Liste des versements</source>
      <translation>Deposits list</translation>
    </message>
    <message>
      <source>Versements par vendeur</source>
      <translation>Deposits by seller</translation>
    </message>
    <message>
      <source>Versements par jour</source>
      <translation>Deposits by day</translation>
    </message>
    <message>
      <source>Fournisseurs actifs</source>
      <translation>Active suppliers</translation>
    </message>
    <message>
      <source>Semaine ISO</source>
      <translation>ISO week</translation>
    </message>
    <message>
      <source>Règlement</source>
      <translation>Settlement</translation>
    </message>
    <message>
      <source>Nom, code ou téléphone</source>
      <translation>Name, code or phone</translation>
    </message>
    <message>
      <source>Exercice (année ou libellé, vide = courant)</source>
      <translation>Fiscal year (year or label, empty = current)</translation>
    </message>
    <message>
      <source>Compte début</source>
      <translation>First account</translation>
    </message>
    <message>
      <source>Compte fin</source>
      <translation>Last account</translation>
    </message>
    <message>
      <source>Classe (ex. 4)</source>
      <translation>Class (e.g. 4)</translation>
    </message>
    <message>
      <source>Journal (code)</source>
      <translation>Journal (code)</translation>
    </message>
    <message>
      <source>Modèle (code, vide = celui de la société)</source>
      <translation>Model (code, empty = the company's)</translation>
    </message>
    <message>
      <source>Colonnes</source>
      <translation>Columns</translation>
    </message>
    <message>
      <source>Janvier</source>
      <translation>January</translation>
    </message>
    <message>
      <source>Février</source>
      <translation>February</translation>
    </message>
    <message>
      <source>Mars</source>
      <translation>March</translation>
    </message>
    <message>
      <source>Avril</source>
      <translation>April</translation>
    </message>
    <message>
      <source>Mai</source>
      <translation>May</translation>
    </message>
    <message>
      <source>Juin</source>
      <translation>June</translation>
    </message>
    <message>
      <source>Juillet</source>
      <translation>July</translation>
    </message>
    <message>
      <source>Août</source>
      <translation>August</translation>
    </message>
    <message>
      <source>Septembre</source>
      <translation>September</translation>
    </message>
    <message>
      <source>Octobre</source>
      <translation>October</translation>
    </message>
    <message>
      <source>Novembre</source>
      <translation>November</translation>
    </message>
    <message>
      <source>Décembre</source>
      <translation>December</translation>
    </message>
    <message>
      <source>Cette semaine</source>
      <translation>This week</translation>
    </message>
    <message>
      <source>Ce mois</source>
      <translation>This month</translation>
    </message>
    <message>
      <source>Cette année</source>
      <translation>This year</translation>
    </message>
    <message>
      <source>Produits simples</source>
      <translation>Simple products</translation>
    </message>
    <message>
      <source>Plats et menus</source>
      <translation>Dishes and menus</translation>
    </message>
    <message>
      <source>Validées</source>
      <translation>Validated</translation>
    </message>
    <message>
      <source>Livrées</source>
      <translation>Delivered</translation>
    </message>
    <message>
      <source>Soldées</source>
      <translation>Settled</translation>
    </message>
    <message>
      <source>Partielles</source>
      <translation>Partial</translation>
    </message>
    <message>
      <source>Impayées</source>
      <translation>Unpaid</translation>
    </message>
    <message>
      <source>4 colonnes</source>
      <translation>4 columns</translation>
    </message>
    <message>
      <source>6 colonnes (avec soldes initiaux)</source>
      <translation>6 columns (with opening balances)</translation>
    </message>
    <message>
      <source>Note de débit</source>
      <translation>Debit note</translation>
    </message>
    <message>
      <source>Quittance</source>
      <translation>Rent receipt</translation>
    </message>
    <message>
      <source>Émise</source>
      <translation>Issued</translation>
    </message>
    <message>
      <source>Impression impossible : </source>
      <translation>Cannot print: </translation>
    </message>
    <message>
      <source>Balance âgée — 0-30 j : </source>
      <translation>Aged balance — 0-30 d: </translation>
    </message>
    <message>
      <source>   31-60 j : </source>
      <translation>   31-60 d: </translation>
    </message>
    <message>
      <source>   61-90 j : </source>
      <translation>   61-90 d: </translation>
    </message>
    <message>
      <source>   plus de 90 j : </source>
      <translation>   over 90 d: </translation>
    </message>
    <message>
      <source>Solde </source>
      <translation>Balance </translation>
    </message>
    <message>
      <source> • promesses : </source>
      <translation> • promises: </translation>
    </message>
    <message>
      <source> — échéance n°</source>
      <translation> — instalment no. </translation>
    </message>
    <message>
      <source> du </source>
      <translation> of </translation>
    </message>
    <message>
      <source>Canal (email / sms / whatsapp / courrier)</source>
      <translation>Channel (email / sms / whatsapp / courrier)</translation>
    </message>
    <message>
      <source>Promesse de paiement</source>
      <translation>Payment promise</translation>
    </message>
    <message>
      <source>Montant promis</source>
      <translation>Promised amount</translation>
    </message>
    <message>
      <source>Date promise</source>
      <translation>Promised date</translation>
    </message>
    <message>
      <source>Nombre d'échéances (1 à 36)</source>
      <translation>Number of instalments (1 to 36)</translation>
    </message>
    <message>
      <source>Première échéance</source>
      <translation>First instalment</translation>
    </message>
    <message>
      <source>Mode (especes / carte / mobile_money / virement / cheque)</source>
      <translation>Mode (especes / carte / mobile_money / virement / cheque)</translation>
    </message>
    <message>
      <source>Taux de commission (%)</source>
      <translation>Commission rate (%)</translation>
    </message>
    <message>
      <source>Taux (vide = aucun)</source>
      <translation>Rate (empty = none)</translation>
    </message>
    <message>
      <source>Période du</source>
      <translation>Period from</translation>
    </message>
    <message>
      <source>Période au</source>
      <translation>Period to</translation>
    </message>
    <message>
      <source>Frais supplémentaires</source>
      <translation>Extra fees</translation>
    </message>
    <message>
      <source>Effectuer le reversement</source>
      <translation>Carry out the payout</translation>
    </message>
    <message>
      <source>Encaisser la caution</source>
      <translation>Collect the deposit</translation>
    </message>
    <message>
      <source>Verser une avance</source>
      <translation>Pay an advance</translation>
    </message>
    <message>
      <source>Montant affecté</source>
      <translation>Amount assigned</translation>
    </message>
    <message>
      <source>Type (facture / recu)</source>
      <translation>Type (facture / recu)</translation>
    </message>
    <message>
      <source>Montant (si aucune échéance)</source>
      <translation>Amount (if no instalment)</translation>
    </message>
    <message>
      <source>Nouvel état des lieux</source>
      <translation>New inventory of fixtures</translation>
    </message>
    <message>
      <source>Type (entree / sortie)</source>
      <translation>Type (entree / sortie)</translation>
    </message>
    <message>
      <source>Date (vide = aujourd'hui)</source>
      <translation>Date (empty = today)</translation>
    </message>
    <message>
      <source>Notes générales</source>
      <translation>General notes</translation>
    </message>
    <message>
      <source>Catégorie tarifaire du client</source>
      <translation>Client tariff category</translation>
    </message>
    <message>
      <source>Catégorie (vide = aucune)</source>
      <translation>Category (empty = none)</translation>
    </message>
    <message>
      <source>Résilier la location</source>
      <translation>Terminate the lease</translation>
    </message>
    <message>
      <source>Motif de résiliation</source>
      <translation>Termination reason</translation>
    </message>
    <message>
      <source>Caution restituée (vide = en totalité)</source>
      <translation>Deposit returned (empty = in full)</translation>
    </message>
    <message>
      <source>Motif de la retenue</source>
      <translation>Retention reason</translation>
    </message>
    <message>
      <source>Pièce</source>
      <translation>Room</translation>
    </message>
    <message>
      <source>Élément</source>
      <translation>Element</translation>
    </message>
    <message>
      <source>État (bon / moyen / mauvais / hors_service)</source>
      <translation>State (bon / moyen / mauvais / hors_service)</translation>
    </message>
    <message>
      <source>Observations</source>
      <translation>Observations</translation>
    </message>
    <message>
      <source>À venir</source>
      <translation>Upcoming</translation>
    </message>
    <message>
      <source>Partielle</source>
      <translation>Partial</translation>
    </message>
    <message>
      <source>Impayée</source>
      <translation>Unpaid</translation>
    </message>
    <message>
      <source>Cette échéance est déjà payée.</source>
      <translation>This instalment is already paid.</translation>
    </message>
    <message>
      <source>Cette ligne de plan est déjà payée.</source>
      <translation>This plan line is already paid.</translation>
    </message>
    <message>
      <source>Caution encaissée.</source>
      <translation>Deposit collected.</translation>
    </message>
    <message>
      <source>Avance enregistrée.</source>
      <translation>Advance recorded.</translation>
    </message>
    <message>
      <source>Paiement encaissé, reçu généré.</source>
      <translation>Payment collected, receipt generated.</translation>
    </message>
    <message>
      <source>Avance affectée à l'échéance.</source>
      <translation>Advance assigned to the instalment.</translation>
    </message>
    <message>
      <source>Document généré.</source>
      <translation>Document generated.</translation>
    </message>
    <message>
      <source>Location résiliée.</source>
      <translation>Lease terminated.</translation>
    </message>
    <message>
      <source>Catégorie tarifaire du client mise à jour.</source>
      <translation>Client tariff category updated.</translation>
    </message>
    <message>
      <source>Statut du contrat mis à jour.</source>
      <translation>Contract status updated.</translation>
    </message>
    <message>
      <source>État des lieux créé (brouillon) : ajoutez maintenant les pièces.</source>
      <translation>Inventory created (draft): now add the rooms.</translation>
    </message>
    <message>
      <source>Ligne ajoutée.</source>
      <translation>Line added.</translation>
    </message>
    <message>
      <source>État des lieux validé.</source>
      <translation>Inventory validated.</translation>
    </message>
    <message>
      <source>Taux de commission mis à jour.</source>
      <translation>Commission rate updated.</translation>
    </message>
    <message>
      <source>Reversement effectué.</source>
      <translation>Payout carried out.</translation>
    </message>
    <message>
      <source>Relance enregistrée.</source>
      <translation>Reminder recorded.</translation>
    </message>
    <message>
      <source>Promesse de paiement enregistrée.</source>
      <translation>Payment promise recorded.</translation>
    </message>
    <message>
      <source>Plan de paiement créé.</source>
      <translation>Payment plan created.</translation>
    </message>
    <message>
      <source>Paiement du plan enregistré.</source>
      <translation>Plan payment recorded.</translation>
    </message>
    <message>
      <source>Ce code promo n'est plus utilisable.</source>
      <translation>This promo code can no longer be used.</translation>
    </message>
    <message>
      <source>Réservation confirmée.</source>
      <translation>Reservation confirmed.</translation>
    </message>
    <message>
      <source>Check-in effectué.</source>
      <translation>Checked in.</translation>
    </message>
    <message>
      <source>Check-out effectué.</source>
      <translation>Checked out.</translation>
    </message>
    <message>
      <source>Service ajouté.</source>
      <translation>Service added.</translation>
    </message>
    <message>
      <source>Réservation annulée.</source>
      <translation>Reservation cancelled.</translation>
    </message>
    <message>
      <source>Paiement enregistré.</source>
      <translation>Payment recorded.</translation>
    </message>
    <message>
      <source>Caisse Resto</source>
      <translation>Restaurant till</translation>
    </message>
    <message>
      <source>Montant compté</source>
      <translation>Counted amount</translation>
    </message>
    <message>
      <source>Ouvrir une session restaurant</source>
      <translation>Open a restaurant session</translation>
    </message>
    <message>
      <source>Table </source>
      <translation>Table </translation>
    </message>
    <message>
      <source>À emporter</source>
      <translation>Takeaway</translation>
    </message>
    <message>
      <source>Supprimer la commande</source>
      <translation>Delete the order</translation>
    </message>
    <message>
      <source>Vous n'avez pas le droit d'effectuer cette action.</source>
      <translation>You are not allowed to perform this action.</translation>
    </message>
    <message>
      <source> sélectionnée.</source>
      <translation> selected.</translation>
    </message>
    <message>
      <source>Annuler « </source>
      <translation>Cancel “</translation>
    </message>
    <message>
      <source>Cet article est déjà en cuisine.</source>
      <translation>This item is already in the kitchen.</translation>
    </message>
    <message>
      <source>Ticket annulation cuisine</source>
      <translation>Kitchen cancellation ticket</translation>
    </message>
    <message>
      <source>Historique de </source>
      <translation>History of </translation>
    </message>
    <message>
      <source>Encaisser — </source>
      <translation>Collect — </translation>
    </message>
    <message>
      <source>Reste en espèces : </source>
      <translation>Remaining in cash: </translation>
    </message>
    <message>
      <source>Vente à crédit — client : </source>
      <translation>Credit sale — customer: </translation>
    </message>
    <message>
      <source>Monnaie : </source>
      <translation>Change: </translation>
    </message>
    <message>
      <source>Avoirs : </source>
      <translation>Credit notes: </translation>
    </message>
    <message>
      <source>Aucune vente facturée.</source>
      <translation>No invoiced sale.</translation>
    </message>
    <message>
      <source>Ventes facturées</source>
      <translation>Invoiced sales</translation>
    </message>
    <message>
      <source>Avoirs émis</source>
      <translation>Issued credit notes</translation>
    </message>
    <message>
      <source>Avoir sur « </source>
      <translation>Credit note on “</translation>
    </message>
    <message>
      <source> — reste avoirable : </source>
      <translation> — remaining creditable: </translation>
    </message>
    <message>
      <source>Avoir généré pour cet article.</source>
      <translation>Credit note issued for this item.</translation>
    </message>
    <message>
      <source>Fusionner avec </source>
      <translation>Merge with </translation>
    </message>
    <message>
      <source>Acceptée</source>
      <translation>Accepted</translation>
    </message>
    <message>
      <source>Récupérée</source>
      <translation>Retrieved</translation>
    </message>
    <message>
      <source>Vers la table </source>
      <translation>To table </translation>
    </message>
    <message>
      <source>Commande transférée.</source>
      <translation>Order transferred.</translation>
    </message>
    <message>
      <source> tâche(s) en retard</source>
      <translation> overdue task(s)</translation>
    </message>
    <message>
      <source>CNPS + ITS à payer</source>
      <translation>CNPS + ITS due</translation>
    </message>
    <message>
      <source>Chiffre d'affaires de l'exercice</source>
      <translation>Revenue of the fiscal year</translation>
    </message>
    <message>
      <source>Domaine</source>
      <translation>Area</translation>
    </message>
    <message>
      <source>Indicateur</source>
      <translation>Indicator</translation>
    </message>
    <message>
      <source>Marge globale actuelle</source>
      <translation>Current overall margin</translation>
    </message>
    <message>
      <source>Productivité (heures)</source>
      <translation>Productivity (hours)</translation>
    </message>
    <message>
      <source>Productivité (heures, %)</source>
      <translation>Productivity (hours, %)</translation>
    </message>
    <message>
      <source>Présents aujourd'hui</source>
      <translation>Present today</translation>
    </message>
    <message>
      <source>Prévu</source>
      <translation>Planned</translation>
    </message>
    <message>
      <source>Réalisé</source>
      <translation>Actual</translation>
    </message>
    <message>
      <source>Taux d'absentéisme (%)</source>
      <translation>Absenteeism rate (%)</translation>
    </message>
    <message>
      <source>Taux d'achèvement des tâches</source>
      <translation>Task completion rate</translation>
    </message>
    <message>
      <source>Taux d'achèvement des tâches (%)</source>
      <translation>Task completion rate (%)</translation>
    </message>
    <message>
      <source>Taux de consommation</source>
      <translation>Consumption rate</translation>
    </message>
    <message>
      <source>Taux de consommation (%)</source>
      <translation>Consumption rate (%)</translation>
    </message>
    <message>
      <source>Taux de marge globale</source>
      <translation>Overall margin rate</translation>
    </message>
    <message>
      <source>Taux de marge globale (%)</source>
      <translation>Overall margin rate (%)</translation>
    </message>
    <message>
      <source>Tâches en retard</source>
      <translation>Overdue tasks</translation>
    </message>
    <message>
      <source>tâches</source>
      <translation>tasks</translation>
    </message>
    <message>
      <source> (par défaut)</source>
      <translation> (default)</translation>
    </message>
    <message>
      <source> — inactif</source>
      <translation> — inactive</translation>
    </message>
    <message>
      <source>Aucun patron.</source>
      <translation>No templates.</translation>
    </message>
    <message>
      <source>Aucune variable personnalisée.</source>
      <translation>No custom variables.</translation>
    </message>
    <message>
      <source>Modifier le patron</source>
      <translation>Edit template</translation>
    </message>
    <message>
      <source>Par défaut (1 = oui, 0 = non)</source>
      <translation>Default (1 = yes, 0 = no)</translation>
    </message>
    <message>
      <source>Actif (1 = oui, 0 = non)</source>
      <translation>Active (1 = yes, 0 = no)</translation>
    </message>
    <message>
      <source>Jeton (MAJUSCULES, ex. PREAVIS)</source>
      <translation>Token (CAPITALS, e.g. PREAVIS)</translation>
    </message>
    <message>
      <source>Contenu (variables : {{EMPLOYE_NOM}} {{EMPLOYE_PRENOM}} {{EMPLOYE_NOM_COMPLET}} {{EMPLOYE_MATRICULE}} {{EMPLOYE_DATE_NAISSANCE}} {{EMPLOYE_FONCTION}} {{POSTE}} {{DEPARTEMENT}} {{SERVICE}} {{TYPE_CONTRAT}} {{DATE_DEBUT}} {{DATE_FIN}} {{SALAIRE}} {{PRIME}} {{HORAIRES}} {{TEMPS_TRAVAIL}} {{PERIODE_ESSAI}} {{SOCIETE_NOM}} {{DATE_AUJOURDHUI}})</source>
      <translation>Content (variables: {{EMPLOYE_NOM}} {{EMPLOYE_PRENOM}} {{EMPLOYE_NOM_COMPLET}} {{EMPLOYE_MATRICULE}} {{EMPLOYE_DATE_NAISSANCE}} {{EMPLOYE_FONCTION}} {{POSTE}} {{DEPARTEMENT}} {{SERVICE}} {{TYPE_CONTRAT}} {{DATE_DEBUT}} {{DATE_FIN}} {{SALAIRE}} {{PRIME}} {{HORAIRES}} {{TEMPS_TRAVAIL}} {{PERIODE_ESSAI}} {{SOCIETE_NOM}} {{DATE_AUJOURDHUI}})</translation>
    </message>
    <message>
      <source>Caisse centrale indisponible.</source>
      <translation>Central cash unavailable.</translation>
    </message>
    <message>
      <source>Initialiser la caisse centrale (fixe le solde)</source>
      <translation>Initialise the central cash (sets the balance)</translation>
    </message>
    <message>
      <source>Modifier la caisse centrale</source>
      <translation>Edit the central cash</translation>
    </message>
    <message>
      <source>Initialiser le coffre (fixe le solde)</source>
      <translation>Initialise the safe (sets the balance)</translation>
    </message>
    <message>
      <source>Approvisionner le coffre</source>
      <translation>Supply the safe</translation>
    </message>
    <message>
      <source>Restituer à la caisse centrale</source>
      <translation>Return to the central cash</translation>
    </message>
    <message>
      <source>Point en attente : guichet #</source>
      <translation>Pending count: counter #</translation>
    </message>
    <message>
      <source>  •  compté </source>
      <translation>  •  counted </translation>
    </message>
    <message>
      <source>  •  écart </source>
      <translation>  •  gap </translation>
    </message>
    <message>
      <source>Retour proposé : </source>
      <translation>Proposed return: </translation>
    </message>
    <message>
      <source>Coffre destinataire</source>
      <translation>Destination safe</translation>
    </message>
    <message>
      <source>Transfert vers un autre coffre</source>
      <translation>Transfer to another safe</translation>
    </message>
    <message>
      <source>Guichet principal (sous-guichet)</source>
      <translation>Main counter (sub-counter)</translation>
    </message>
    <message>
      <source>Réservé à son responsable</source>
      <translation>Reserved to its owner</translation>
    </message>
    <message>
      <source>Nouveau guichet</source>
      <translation>New counter</translation>
    </message>
    <message>
      <source>Approvisionner </source>
      <translation>Supply </translation>
    </message>
    <message>
      <source>Supprimer ce coffre ?</source>
      <translation>Delete this safe?</translation>
    </message>
    <message>
      <source>Possible seulement si son solde est nul et sans guichet.</source>
      <translation>Only possible with a zero balance and no counter.</translation>
    </message>
    <message>
      <source> guichet(s)</source>
      <translation> counter(s)</translation>
    </message>
    <message>
      <source>Coffre principal (sous-coffre)</source>
      <translation>Main safe (sub-safe)</translation>
    </message>
    <message>
      <source>Nouveau coffre-fort</source>
      <translation>New safe</translation>
    </message>
    <message>
      <source>Compte bancaire</source>
      <translation>Bank account</translation>
    </message>
    <message>
      <source>Solde recalculé depuis le journal : </source>
      <translation>Balance recomputed from the journal: </translation>
    </message>
    <message>
      <source>  ⚠ écart avec le solde enregistré</source>
      <translation>  ⚠ gap with the stored balance</translation>
    </message>
    <message>
      <source>Restitution à la caisse centrale</source>
      <translation>Return to the central cash</translation>
    </message>
    <message>
      <source>Initialiser le compte (fixe le solde)</source>
      <translation>Initialise the account (sets the balance)</translation>
    </message>
    <message>
      <source>Retrait bancaire</source>
      <translation>Bank withdrawal</translation>
    </message>
    <message>
      <source>Modifier le compte</source>
      <translation>Edit the account</translation>
    </message>
    <message>
      <source>IBAN</source>
      <translation>IBAN</translation>
    </message>
    <message>
      <source>Nouveau compte bancaire</source>
      <translation>New bank account</translation>
    </message>
    <message>
      <source>— aucun —</source>
      <translation>— none —</translation>
    </message>
    <message>
      <source> portion(s)</source>
      <translation> portion(s)</translation>
    </message>
    <message>
      <source>  •  vendues </source>
      <translation>  •  sold </translation>
    </message>
    <message>
      <source> / non vendues </source>
      <translation> / unsold </translation>
    </message>
    <message>
      <source>Préparation</source>
      <translation>Preparation</translation>
    </message>
    <message>
      <source> min</source>
      <translation> min</translation>
    </message>
    <message>
      <source>Coût : </source>
      <translation>Cost: </translation>
    </message>
    <message>
      <source>Vendues </source>
      <translation>Sold </translation>
    </message>
    <message>
      <source> • non vendues </source>
      <translation> • unsold </translation>
    </message>
    <message>
      <source>  •  validée par </source>
      <translation>  •  validated by </translation>
    </message>
    <message>
      <source>Composants</source>
      <translation>Components</translation>
    </message>
    <message>
      <source>Vendue</source>
      <translation>Sold</translation>
    </message>
    <message>
      <source>Non vendue</source>
      <translation>Unsold</translation>
    </message>
    <message>
      <source>Créée par</source>
      <translation>Created by</translation>
    </message>
    <message>
      <source>Composants (quantité par plat)</source>
      <translation>Components (quantity per dish)</translation>
    </message>
    <message>
      <source>  —  stock </source>
      <translation>  —  stock </translation>
    </message>
    <message>
      <source>Aucun plat ou menu actif.</source>
      <translation>No active dish or menu.</translation>
    </message>
    <message>
      <source>Choisissez un plat ou un menu.</source>
      <translation>Choose a dish or a menu.</translation>
    </message>
    <message>
      <source>Préparation créée.</source>
      <translation>Preparation created.</translation>
    </message>
    <message>
      <source>Filtrer… ex. daderez  statut:validee  createur:tarvel</source>
      <translation>Filter… e.g. daderez  statut:validee  createur:tarvel</translation>
    </message>
    <message>
      <source> portion(s) préparée(s). Saisissez la quantité vendue OU non vendue : l'autre est calculée. Le stock restant du lot est remis à zéro.</source>
      <translation> portion(s) prepared. Enter the quantity sold OR unsold: the other is calculated. The batch's remaining stock is reset to zero.</translation>
    </message>
    <message>
      <source>Préparation validée : stock des composants déduit, plat crédité.</source>
      <translation>Preparation validated: component stock deducted, dish credited.</translation>
    </message>
    <message>
      <source>Préparation clôturée.</source>
      <translation>Preparation closed.</translation>
    </message>
    <message>
      <source>Préparation annulée : stock des composants restitué.</source>
      <translation>Preparation cancelled: component stock returned.</translation>
    </message>
    <message>
      <source>Préparation supprimée.</source>
      <translation>Preparation deleted.</translation>
    </message>
    <message>
      <source>Préparation introuvable.</source>
      <translation>Preparation not found.</translation>
    </message>
    <message>
      <source>La quantité à préparer doit être au moins 1.</source>
      <translation>The quantity to prepare must be at least 1.</translation>
    </message>
    <message>
      <source>Le temps de préparation doit être au moins 1 minute.</source>
      <translation>The preparation time must be at least 1 minute.</translation>
    </message>
    <message>
      <source>Ajoutez au moins un composant.</source>
      <translation>Add at least one component.</translation>
    </message>
    <message>
      <source>La quantité unitaire de chaque composant doit être au moins 0,001.</source>
      <translation>Each component's unit quantity must be at least 0.001.</translation>
    </message>
    <message>
      <source>Seul un Plat ou un Menu peut faire l'objet d'une préparation.</source>
      <translation>Only a Dish or a Menu can be prepared.</translation>
    </message>
    <message>
      <source>Composant introuvable.</source>
      <translation>Component not found.</translation>
    </message>
    <message>
      <source>Cette préparation a déjà été validée ou traitée.</source>
      <translation>This preparation has already been validated or processed.</translation>
    </message>
    <message>
      <source>Stock insuffisant pour valider la préparation.</source>
      <translation>Insufficient stock to validate the preparation.</translation>
    </message>
    <message>
      <source>Seule une préparation validée peut être clôturée.</source>
      <translation>Only a validated preparation can be closed.</translation>
    </message>
    <message>
      <source>Saisissez la quantité vendue ou non vendue.</source>
      <translation>Enter the quantity sold or unsold.</translation>
    </message>
    <message>
      <source>Seule une préparation validée ou clôturée peut être annulée.</source>
      <translation>Only a validated or closed preparation can be cancelled.</translation>
    </message>
    <message>
      <source>Vous n'êtes pas autorisé à annuler une préparation déjà clôturée.</source>
      <translation>You are not allowed to cancel a preparation already closed.</translation>
    </message>
    <message>
      <source>Annulation impossible : une partie de ce lot a déjà été vendue. Clôturez la préparation à la place.</source>
      <translation>Cancellation impossible: part of this batch has already been sold. Close the preparation instead.</translation>
    </message>
    <message>
      <source>Seule une préparation en cours peut être supprimée.</source>
      <translation>Only a preparation in progress can be deleted.</translation>
    </message>
    <message>
      <source> à </source>
      <translation> at </translation>
    </message>
    <message>
      <source> min) • </source>
      <translation> min) • </translation>
    </message>
    <message>
      <source> personne(s) • Table </source>
      <translation> person(s) • Table </translation>
    </message>
    <message>
      <source>Statut : </source>
      <translation>Status: </translation>
    </message>
    <message>
      <source>Total estimé : </source>
      <translation>Estimated total: </translation>
    </message>
    <message>
      <source> • Encaissé : </source>
      <translation> • Collected: </translation>
    </message>
    <message>
      <source> • Reste : </source>
      <translation> • Remaining: </translation>
    </message>
    <message>
      <source>Rembourser un acompte</source>
      <translation>Refund a deposit</translation>
    </message>
    <message>
      <source>Encaisser un acompte</source>
      <translation>Collect a deposit</translation>
    </message>
    <message>
      <source>Confirmées</source>
      <translation>Confirmed</translation>
    </message>
    <message>
      <source>CA attendu</source>
      <translation>Expected revenue</translation>
    </message>
    <message>
      <source> pers.</source>
      <translation> pers.</translation>
    </message>
    <message>
      <source> réservation(s)</source>
      <translation> reservation(s)</translation>
    </message>
    <message>
      <source>Modifier la réservation</source>
      <translation>Edit the reservation</translation>
    </message>
    <message>
      <source>Nom du client *</source>
      <translation>Customer name *</translation>
    </message>
    <message>
      <source> pl.)</source>
      <translation> seats)</translation>
    </message>
    <message>
      <source>Heure (HH:MM)</source>
      <translation>Time (HH:MM)</translation>
    </message>
    <message>
      <source>Durée (min)</source>
      <translation>Duration (min)</translation>
    </message>
    <message>
      <source>Personnes</source>
      <translation>Persons</translation>
    </message>
    <message>
      <source>Montant estimé</source>
      <translation>Estimated amount</translation>
    </message>
    <message>
      <source>Réservation modifiée.</source>
      <translation>Reservation updated.</translation>
    </message>
    <message>
      <source>Remboursement enregistré.</source>
      <translation>Refund recorded.</translation>
    </message>
    <message>
      <source>Modèle enregistré : </source>
      <translation>Template saved: </translation>
    </message>
    <message>
      <source>Budget prévu </source>
      <translation>Planned budget </translation>
    </message>
    <message>
      <source>Revenu prévu </source>
      <translation>Planned revenue </translation>
    </message>
    <message>
      <source>Marge prévisionnelle </source>
      <translation>Forecast margin </translation>
    </message>
    <message>
      <source>Coûts engagés </source>
      <translation>Committed costs </translation>
    </message>
    <message>
      <source>Coûts réels </source>
      <translation>Actual costs </translation>
    </message>
    <message>
      <source>Revenus </source>
      <translation>Revenue </translation>
    </message>
    <message>
      <source>Marge actuelle </source>
      <translation>Current margin </translation>
    </message>
    <message>
      <source>Résultat réel </source>
      <translation>Actual result </translation>
    </message>
    <message>
      <source>Écart budget </source>
      <translation>Budget variance </translation>
    </message>
    <message>
      <source>Coût final prévisionnel </source>
      <translation>Forecast final cost </translation>
    </message>
    <message>
      <source>Département : </source>
      <translation>Department: </translation>
    </message>
    <message>
      <source>Responsable : </source>
      <translation>Manager: </translation>
    </message>
    <message>
      <source>Superviseur : </source>
      <translation>Supervisor: </translation>
    </message>
    <message>
      <source>Client : </source>
      <translation>Customer: </translation>
    </message>
    <message>
      <source>Ajouter au sélecteur</source>
      <translation>Add to the picker</translation>
    </message>
    <message>
      <source>Retirer du sélecteur</source>
      <translation>Remove from the picker</translation>
    </message>
    <message>
      <source>Déclenchement de la certification</source>
      <translation>Certification trigger</translation>
    </message>
    <message>
      <source>Environnement actif</source>
      <translation>Active environment</translation>
    </message>
    <message>
      <source>Modifier l'utilisateur</source>
      <translation>Edit user</translation>
    </message>
    <message>
      <source>Modifier la devise</source>
      <translation>Edit currency</translation>
    </message>
    <message>
      <source>Modifier la surcharge</source>
      <translation>Edit surcharge</translation>
    </message>
    <message>
      <source>Modifier le magasin</source>
      <translation>Edit store</translation>
    </message>
    <message>
      <source>Modifier le moyen de paiement</source>
      <translation>Edit payment method</translation>
    </message>
    <message>
      <source>Modifier le type de caisse</source>
      <translation>Edit till type</translation>
    </message>
    <message>
      <source> h • avancement </source>
      <translation> h • progress </translation>
    </message>
    <message>
      <source> h • réel </source>
      <translation> h • actual </translation>
    </message>
    <message>
      <source> • estimé </source>
      <translation> • estimated </translation>
    </message>
    <message>
      <source> • Précommande </source>
      <translation> • Pre-order </translation>
    </message>
    <message>
      <source> • Revenu </source>
      <translation> • Revenue </translation>
    </message>
    <message>
      <source>Budget </source>
      <translation>Budget </translation>
    </message>
    <message>
      <source>Contexte gardé actif.</source>
      <translation>Context kept active.</translation>
    </message>
    <message>
      <source>Contexte non gardé.</source>
      <translation>Context no longer kept.</translation>
    </message>
    <message>
      <source>Serveur gardé actif.</source>
      <translation>Server kept active.</translation>
    </message>
    <message>
      <source>Serveur non gardé.</source>
      <translation>Server no longer kept.</translation>
    </message>
    <message>
      <source>Contrat </source>
      <translation>Contract </translation>
    </message>
    <message>
      <source>Difficulté </source>
      <translation>Difficulty </translation>
    </message>
    <message>
      <source>Déclencheur</source>
      <translation>Trigger</translation>
    </message>
    <message>
      <source>Département </source>
      <translation>Department </translation>
    </message>
    <message>
      <source>Fichier Excel (.xlsx) ou CSV : un inventaire « en cours » est créé avec les quantités comptées. Les produits sont reconnus par code-barres ou par numéro de produit.</source>
      <translation>Excel (.xlsx) or CSV file: an "in progress" inventory is created with the counted quantities. Products are matched by barcode or by product number.</translation>
    </message>
    <message>
      <source>LA BASE ACTUELLE SERA ÉCRASÉE. Une sauvegarde de sécurité de l'état actuel est prise avant.</source>
      <translation>THE CURRENT DATABASE WILL BE OVERWRITTEN. A safety backup of the current state is taken first.</translation>
    </message>
    <message>
      <source>Le compte habituel de l'application n'a pas forcément le droit de modifier la structure : indiquez un compte MySQL autorisé (CREATE, ALTER, DROP, INDEX, REFERENCES, TRIGGER, LOCK TABLES). Il n'est pas mémorisé.</source>
      <translation>The application's usual account may not be allowed to change the structure: enter a MySQL account that is (CREATE, ALTER, DROP, INDEX, REFERENCES, TRIGGER, LOCK TABLES). It is not stored.</translation>
    </message>
    <message>
      <source>Modèle exporté : </source>
      <translation>Template exported: </translation>
    </message>
    <message>
      <source>PU HT </source>
      <translation>Unit price excl. tax </translation>
    </message>
    <message>
      <source>Phase </source>
      <translation>Phase </translation>
    </message>
    <message>
      <source>Priorité </source>
      <translation>Priority </translation>
    </message>
    <message>
      <source>Projet </source>
      <translation>Project </translation>
    </message>
    <message>
      <source>Responsable </source>
      <translation>Manager </translation>
    </message>
    <message>
      <source>Sauvegarde de sécurité de l'état actuel…</source>
      <translation>Safety backup of the current state…</translation>
    </message>
    <message>
      <source>Sauvegarde en cours…</source>
      <translation>Backup in progress…</translation>
    </message>
    <message>
      <source>Stock </source>
      <translation>Stock </translation>
    </message>
    <message>
      <source>Supprimer l'utilisateur</source>
      <translation>Delete the user</translation>
    </message>
    <message>
      <source>Séparer les tables fusionnées sur…</source>
      <translation>Split the merged tables on…</translation>
    </message>
    <message>
      <source>Table principale</source>
      <translation>Main table</translation>
    </message>
    <message>
      <source>Total HT </source>
      <translation>Total excl. tax </translation>
    </message>
    <message>
      <source>Valider </source>
      <translation>Validate </translation>
    </message>
    <message>
      <source>actif</source>
      <translation>active</translation>
    </message>
    <message>
      <source>général</source>
      <translation>general</translation>
    </message>
    <message>
      <source>Étiquettes — planche A4</source>
      <translation>Labels — A4 sheet</translation>
    </message>
    <message>
      <source>Étiquettes — rouleau thermique (50 × 30 mm)</source>
      <translation>Labels — thermal roll (50 × 30 mm)</translation>
    </message>
    <message>
      <source>échéance </source>
      <translation>due </translation>
    </message>
    <message>
      <source>Fichier introuvable : </source>
      <translation>File not found: </translation>
    </message>
    <message>
      <source>Lancer l'import du fichier « </source>
      <translation>Start importing the file “</translation>
    </message>
    <message>
      <source> » ?</source>
      <translation>”?</translation>
    </message>
    <message>
      <source>Import impossible : </source>
      <translation>Import impossible: </translation>
    </message>
    <message>
      <source>Composition</source>
      <translation>Composition</translation>
    </message>
    <message>
      <source>Coût d'achat calculé : </source>
      <translation>Calculated purchase cost: </translation>
    </message>
    <message>
      <source> • enregistré : </source>
      <translation> • recorded: </translation>
    </message>
    <message>
      <source> • achat </source>
      <translation> • purchase </translation>
    </message>
    <message>
      <source>Rechercher un plat</source>
      <translation>Search a dish</translation>
    </message>
    <message>
      <source>Rechercher un menu</source>
      <translation>Search a menu</translation>
    </message>
    <message>
      <source>Composer un plat</source>
      <translation>Compose a dish</translation>
    </message>
    <message>
      <source>Composer un menu</source>
      <translation>Compose a menu</translation>
    </message>
    <message>
      <source>Coût </source>
      <translation>Cost </translation>
    </message>
    <message>
      <source> • Vente </source>
      <translation> • Sale </translation>
    </message>
    <message>
      <source>composant(s)</source>
      <translation>component(s)</translation>
    </message>
    <message>
      <source> • mis à jour </source>
      <translation> • updated </translation>
    </message>
    <message>
      <source>Aucun plat composé.</source>
      <translation>No composed dish.</translation>
    </message>
    <message>
      <source>Aucun menu composé.</source>
      <translation>No composed menu.</translation>
    </message>
    <message>
      <source>plat(s)</source>
      <translation>dish(es)</translation>
    </message>
    <message>
      <source>menu(s)</source>
      <translation>menu(s)</translation>
    </message>
    <message>
      <source>Choisir le plat à composer</source>
      <translation>Choose the dish to compose</translation>
    </message>
    <message>
      <source>Choisir le menu à composer</source>
      <translation>Choose the menu to compose</translation>
    </message>
    <message>
      <source>Aucun plat actif : créez-le d'abord dans « Produits ».</source>
      <translation>No active dish: create it first in “Products”.</translation>
    </message>
    <message>
      <source>Aucun menu actif : créez-le d'abord dans « Produits ».</source>
      <translation>No active menu: create it first in “Products”.</translation>
    </message>
    <message>
      <source> composant(s)</source>
      <translation> component(s)</translation>
    </message>
    <message>
      <source>Pas encore composé</source>
      <translation>Not composed yet</translation>
    </message>
    <message>
      <source>Prix de vente mis à jour.</source>
      <translation>Sale price updated.</translation>
    </message>
    <message>
      <source>Composant retiré.</source>
      <translation>Component removed.</translation>
    </message>
    <message>
      <source>Tous les composants ont été supprimés.</source>
      <translation>All components were removed.</translation>
    </message>
    <message>
      <source>Erreur : </source>
      <translation>Error: </translation>
    </message>
    <message>
      <source>Liste d'attente</source>
      <translation>Waiting list</translation>
    </message>
    <message>
      <source>En séjour</source>
      <translation>Staying</translation>
    </message>
    <message>
      <source>Expirée</source>
      <translation>Expired</translation>
    </message>
    <message>
      <source>Encaisser / rembourser</source>
      <translation>Collect / refund</translation>
    </message>
    <message>
      <source>Facture générée.</source>
      <translation>Invoice generated.</translation>
    </message>
    <message>
      <source>Réservation %1 créée.</source>
      <translation>Booking %1 created.</translation>
    </message>
    <message>
      <source>Dépôt de garantie restitué (vide = en totalité)</source>
      <translation>Deposit returned (empty = in full)</translation>
    </message>
    <message>
      <source>Pénalité retenue</source>
      <translation>Penalty kept</translation>
    </message>
    <message>
      <source>Arrivée</source>
      <translation>Arrival</translation>
    </message>
    <message>
      <source>Départ</source>
      <translation>Departure</translation>
    </message>
    <message>
      <source>Non modifiable</source>
      <translation>Cannot be changed</translation>
    </message>
    <message>
      <source>Définitif : lettres, chiffres, - et _</source>
      <translation>Final: letters, digits, - and _</translation>
    </message>
    <message>
      <source>Valeur de réduction</source>
      <translation>Discount value</translation>
    </message>
    <message>
      <source>Type de réduction</source>
      <translation>Discount type</translation>
    </message>
    <message>
      <source>Seuil de montant</source>
      <translation>Amount threshold</translation>
    </message>
    <message>
      <source>Réduction maximale</source>
      <translation>Maximum discount</translation>
    </message>
    <message>
      <source>Mois (1-12 ou all)</source>
      <translation>Month (1-12 or all)</translation>
    </message>
    <message>
      <source>Jour de la semaine</source>
      <translation>Day of the week</translation>
    </message>
    <message>
      <source>Heure fin (HH:MM)</source>
      <translation>End time (HH:MM)</translation>
    </message>
    <message>
      <source>Heure début (HH:MM)</source>
      <translation>Start time (HH:MM)</translation>
    </message>
    <message>
      <source>Période (journalier / hebdomadaire / mensuel / trimestriel / semestriel / annuel)</source>
      <translation>Period (journalier / hebdomadaire / mensuel / trimestriel / semestriel / annuel)</translation>
    </message>
    <message>
      <source>Transmission (manuelle / automatique)</source>
      <translation>Gearbox (manuelle / automatique)</translation>
    </message>
    <message>
      <source>Carburant (essence / diesel / hybride / electrique / gpl)</source>
      <translation>Fuel (essence / diesel / hybride / electrique / gpl)</translation>
    </message>
    <message>
      <source>%1 immobilisation(s)  •  page %2/%3</source>
      <translation>%1 fixed asset(s)  •  page %2/%3</translation>
    </message>
    <message>
      <source> (%1 j)</source>
      <translation> (%1 d)</translation>
    </message>
    <message>
      <source>La date de départ ne peut pas précéder la date d'embauche.</source>
      <translation>The departure date cannot be before the hiring date.</translation>
    </message>
    <message>
      <source>Embauche</source>
      <translation>Hire date</translation>
    </message>
    <message>
      <source>Nombre de personnes</source>
      <translation>Number of guests</translation>
    </message>
    <message>
      <source>Canal (interne / en_ligne)</source>
      <translation>Channel (interne / en_ligne)</translation>
    </message>
    <message>
      <source>Chambre (libre)</source>
      <translation>Room (free)</translation>
    </message>
    <message>
      <source>N° Réservation</source>
      <translation>Booking no.</translation>
    </message>
    <message>
      <source>Arrivée prévue</source>
      <translation>Planned arrival</translation>
    </message>
    <message>
      <source>Départ prévu</source>
      <translation>Planned departure</translation>
    </message>
    <message>
      <source>Montant total</source>
      <translation>Total amount</translation>
    </message>
    <message>
      <source>Chauffeur</source>
      <translation>Driver</translation>
    </message>
    <message>
      <source>Type (paiement / acompte / remboursement / avoir)</source>
      <translation>Type (paiement / acompte / remboursement / avoir)</translation>
    </message>
    <message>
      <source>Réservation </source>
      <translation>Booking </translation>
    </message>
    <message>
      <source>Motif d'annulation : </source>
      <translation>Cancellation reason: </translation>
    </message>
    <message>
      <source> personne(s) • canal </source>
      <translation> guest(s) • channel </translation>
    </message>
    <message>
      <source> • code promo </source>
      <translation> • promo code </translation>
    </message>
    <message>
      <source> / chambre </source>
      <translation> / room </translation>
    </message>
    <message>
      <source>Séjour : </source>
      <translation>Stay: </translation>
    </message>
    <message>
      <source>   Services : </source>
      <translation>   Services: </translation>
    </message>
    <message>
      <source>   Total : </source>
      <translation>   Total: </translation>
    </message>
    <message>
      <source>Dépôt de garantie : </source>
      <translation>Deposit: </translation>
    </message>
    <message>
      <source> (restitué </source>
      <translation> (returned </translation>
    </message>
    <message>
      <source>)   Encaissé : </source>
      <translation>)   Collected: </translation>
    </message>
    <message>
      <source>Modifier le véhicule</source>
      <translation>Edit vehicle</translation>
    </message>
    <message>
      <source>Véhicule ajouté au parc.</source>
      <translation>Vehicle added to the fleet.</translation>
    </message>
    <message>
      <source>Véhicule mis à jour.</source>
      <translation>Vehicle updated.</translation>
    </message>
    <message>
      <source>Véhicule supprimé.</source>
      <translation>Vehicle deleted.</translation>
    </message>
    <message>
      <source>Immatriculation</source>
      <translation>Registration</translation>
    </message>
    <message>
      <source>Modèle</source>
      <translation>Model</translation>
    </message>
    <message>
      <source>N° de châssis</source>
      <translation>Chassis no.</translation>
    </message>
    <message>
      <source>Kilométrage</source>
      <translation>Mileage</translation>
    </message>
    <message>
      <source>Nombre de places</source>
      <translation>Number of seats</translation>
    </message>
    <message>
      <source>Prix de vente suggéré</source>
      <translation>Suggested sale price</translation>
    </message>
    <message>
      <source>Chauffeur attitré</source>
      <translation>Assigned driver</translation>
    </message>
    <message>
      <source>Assurances</source>
      <translation>Insurances</translation>
    </message>
    <message>
      <source>Visites techniques</source>
      <translation>Technical inspections</translation>
    </message>
    <message>
      <source>Pleins de carburant</source>
      <translation>Fuel fill-ups</translation>
    </message>
    <message>
      <source>Incidents</source>
      <translation>Incidents</translation>
    </message>
    <message>
      <source>Essais</source>
      <translation>Test drives</translation>
    </message>
    <message>
      <source>Consommation moyenne : </source>
      <translation>Average consumption: </translation>
    </message>
    <message>
      <source>Enregistrer un achat</source>
      <translation>Record a purchase</translation>
    </message>
    <message>
      <source>Ajouter une assurance</source>
      <translation>Add an insurance policy</translation>
    </message>
    <message>
      <source>Ajouter une visite technique</source>
      <translation>Add a technical inspection</translation>
    </message>
    <message>
      <source>Plein de carburant</source>
      <translation>Fuel fill-up</translation>
    </message>
    <message>
      <source>Déclarer un incident</source>
      <translation>Report an incident</translation>
    </message>
    <message>
      <source>Nouvel essai</source>
      <translation>New test drive</translation>
    </message>
    <message>
      <source>Clôturer l'incident</source>
      <translation>Close the incident</translation>
    </message>
    <message>
      <source>Clôturer l'essai</source>
      <translation>Close the test drive</translation>
    </message>
    <message>
      <source>Prix d'achat</source>
      <translation>Purchase price</translation>
    </message>
    <message>
      <source>N° de facture fournisseur</source>
      <translation>Supplier invoice no.</translation>
    </message>
    <message>
      <source>Compagnie</source>
      <translation>Company</translation>
    </message>
    <message>
      <source>N° de police</source>
      <translation>Policy no.</translation>
    </message>
    <message>
      <source>Couverture</source>
      <translation>Cover</translation>
    </message>
    <message>
      <source>Franchise</source>
      <translation>Excess</translation>
    </message>
    <message>
      <source>Expiration</source>
      <translation>Expiry</translation>
    </message>
    <message>
      <source>Centre</source>
      <translation>Centre</translation>
    </message>
    <message>
      <source>Résultat (favorable / defavorable / contre_visite)</source>
      <translation>Result (favorable / defavorable / contre_visite)</translation>
    </message>
    <message>
      <source>Litres</source>
      <translation>Litres</translation>
    </message>
    <message>
      <source>Prix</source>
      <translation>Price</translation>
    </message>
    <message>
      <source>Station</source>
      <translation>Station</translation>
    </message>
    <message>
      <source>Date (vide = maintenant)</source>
      <translation>Date (empty = now)</translation>
    </message>
    <message>
      <source>Dommages</source>
      <translation>Damage</translation>
    </message>
    <message>
      <source>Coût de réparation</source>
      <translation>Repair cost</translation>
    </message>
    <message>
      <source>Km de départ</source>
      <translation>Departure km</translation>
    </message>
    <message>
      <source>Coût de réparation (vide = inchangé)</source>
      <translation>Repair cost (empty = unchanged)</translation>
    </message>
    <message>
      <source>Km de retour</source>
      <translation>Return km</translation>
    </message>
    <message>
      <source>Résultat (concluant / non_concluant)</source>
      <translation>Result (concluant / non_concluant)</translation>
    </message>
    <message>
      <source>Achat enregistré.</source>
      <translation>Purchase recorded.</translation>
    </message>
    <message>
      <source>Assurance enregistrée.</source>
      <translation>Insurance recorded.</translation>
    </message>
    <message>
      <source>Visite technique enregistrée.</source>
      <translation>Technical inspection recorded.</translation>
    </message>
    <message>
      <source>Plein de carburant enregistré.</source>
      <translation>Fuel fill-up recorded.</translation>
    </message>
    <message>
      <source>Incident déclaré.</source>
      <translation>Incident reported.</translation>
    </message>
    <message>
      <source>Incident clôturé.</source>
      <translation>Incident closed.</translation>
    </message>
    <message>
      <source>Essai créé.</source>
      <translation>Test drive created.</translation>
    </message>
    <message>
      <source>Essai clôturé.</source>
      <translation>Test drive closed.</translation>
    </message>
    <message>
      <source>La date de visite est invalide (AAAA-MM-JJ).</source>
      <translation>The inspection date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>La date du plein est invalide (AAAA-MM-JJ).</source>
      <translation>The fill-up date is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>Composition indisponible : </source>
      <translation>Composition unavailable: </translation>
    </message>
    <message>
      <source>Aucune table</source>
      <translation>No table</translation>
    </message>
    <message>
      <source>Garder ce serveur actif pour les prochaines commandes</source>
      <translation>Keep this waiter for the next orders</translation>
    </message>
    <message>
      <source>Serveur gardé actif pour les prochaines commandes (cliquer pour désactiver)</source>
      <translation>Waiter kept for the next orders (click to turn off)</translation>
    </message>
    <message>
      <source>niveau</source>
      <translation>level</translation>
    </message>
    <message>
      <source>En attente d'approbation</source>
      <translation>Awaiting approval</translation>
    </message>
    <message>
      <source>Véhicule</source>
      <translation>Vehicle</translation>
    </message>
    <message>
      <source>Prix de vente</source>
      <translation>Sale price</translation>
    </message>
    <message>
      <source>Mode (especes / carte / mobile_money / virement / cheque / credit)</source>
      <translation>Mode (especes / carte / mobile_money / virement / cheque / credit)</translation>
    </message>
    <message>
      <source>Nouvelle vente de </source>
      <translation>New sale of </translation>
    </message>
    <message>
      <source>bien</source>
      <translation>property</translation>
    </message>
    <message>
      <source>véhicule</source>
      <translation>vehicle</translation>
    </message>
    <message>
      <source> (approbation dès </source>
      <translation> (approval from </translation>
    </message>
    <message>
      <source>Refuser la vente</source>
      <translation>Refuse the sale</translation>
    </message>
    <message>
      <source>Vente n°</source>
      <translation>Sale no. </translation>
    </message>
    <message>
      <source>Motif d'annulation</source>
      <translation>Cancellation reason</translation>
    </message>
    <message>
      <source>Le véhicule est requis.</source>
      <translation>The vehicle is required.</translation>
    </message>
    <message>
      <source>Les notes sont trop longues.</source>
      <translation>The notes are too long.</translation>
    </message>
    <message>
      <source>Ce véhicule n'est pas disponible à la vente (loué, en maintenance ou déjà vendu).</source>
      <translation>This vehicle is not available for sale (rented, under maintenance or already sold).</translation>
    </message>
    <message>
      <source>Ce bien n'est pas disponible à la vente (occupé, en maintenance ou déjà vendu).</source>
      <translation>This property is not available for sale (occupied, under maintenance or already sold).</translation>
    </message>
    <message>
      <source>Cette étape ne concerne pas une vente de bien.</source>
      <translation>This step does not belong to a property sale.</translation>
    </message>
    <message>
      <source>Cette étape ne concerne pas une vente de véhicule.</source>
      <translation>This step does not belong to a vehicle sale.</translation>
    </message>
    <message>
      <source>Le motif d'annulation est trop long.</source>
      <translation>The cancellation reason is too long.</translation>
    </message>
    <message>
      <source>Vente enregistrée (paiement à crédit — pas de reçu immédiat).</source>
      <translation>Sale recorded (paid on credit — no receipt yet).</translation>
    </message>
    <message>
      <source>Vente enregistrée, reçu généré.</source>
      <translation>Sale recorded, receipt issued.</translation>
    </message>
    <message>
      <source>Vente refusée.</source>
      <translation>Sale refused.</translation>
    </message>
    <message>
      <source>Vente validée, facture générée.</source>
      <translation>Sale approved, invoice issued.</translation>
    </message>
    <message>
      <source>Vente annulée.</source>
      <translation>Sale cancelled.</translation>
    </message>
    <message>
      <source>Immobilier — ventes</source>
      <translation>Real estate — sales</translation>
    </message>
    <message>
      <source>Taux d'occupation</source>
      <translation>Occupancy rate</translation>
    </message>
    <message>
      <source>Réservations en cours</source>
      <translation>Stays in progress</translation>
    </message>
    <message>
      <source>Arrivées du jour</source>
      <translation>Today's arrivals</translation>
    </message>
    <message>
      <source>Départs du jour</source>
      <translation>Today's departures</translation>
    </message>
    <message>
      <source>Locations actives</source>
      <translation>Active leases</translation>
    </message>
    <message>
      <source>Échéances impayées</source>
      <translation>Unpaid instalments</translation>
    </message>
    <message>
      <source>Maintenances ouvertes</source>
      <translation>Open maintenance requests</translation>
    </message>
    <message>
      <source>Occupation prévue (30 j)</source>
      <translation>Expected occupancy (30 d)</translation>
    </message>
    <message>
      <source>Revenus prévus (30 j)</source>
      <translation>Expected revenue (30 d)</translation>
    </message>
    <message>
      <source>Permis de chauffeurs expirant sous 30 jours</source>
      <translation>Driving licences expiring within 30 days</translation>
    </message>
    <message>
      <source>Assurances véhicules expirant sous 30 jours</source>
      <translation>Vehicle insurances expiring within 30 days</translation>
    </message>
    <message>
      <source>Visites techniques expirant sous 30 jours</source>
      <translation>Technical inspections expiring within 30 days</translation>
    </message>
    <message>
      <source>Calendrier</source>
      <translation>Calendar</translation>
    </message>
    <message>
      <source>Planning chauffeurs</source>
      <translation>Drivers schedule</translation>
    </message>
    <message>
      <source>Lun</source>
      <translation>Mon</translation>
    </message>
    <message>
      <source>Mar</source>
      <translation>Tue</translation>
    </message>
    <message>
      <source>Mer</source>
      <translation>Wed</translation>
    </message>
    <message>
      <source>Jeu</source>
      <translation>Thu</translation>
    </message>
    <message>
      <source>Ven</source>
      <translation>Fri</translation>
    </message>
    <message>
      <source>Sam</source>
      <translation>Sat</translation>
    </message>
    <message>
      <source>Dim</source>
      <translation>Sun</translation>
    </message>
    <message>
      <source>chauffeur attitré mobilisé aujourd'hui</source>
      <translation>assigned driver busy today</translation>
    </message>
    <message>
      <source>Biens</source>
      <translation>Properties</translation>
    </message>
    <message>
      <source>Locations</source>
      <translation>Leases</translation>
    </message>
    <message>
      <source>Factures</source>
      <translation>Invoices</translation>
    </message>
    <message>
      <source>Recouvrement</source>
      <translation>Collection</translation>
    </message>
    <message>
      <source>Propriétaires</source>
      <translation>Owners</translation>
    </message>
    <message>
      <source>Exploitation</source>
      <translation>Operations</translation>
    </message>
    <message>
      <source>Véhicules</source>
      <translation>Vehicles</translation>
    </message>
    <message>
      <source>Date illisible : </source>
      <translation>Unreadable date: </translation>
    </message>
    <message>
      <source>janvier</source>
      <translation>January</translation>
    </message>
    <message>
      <source>février</source>
      <translation>February</translation>
    </message>
    <message>
      <source>mars</source>
      <translation>March</translation>
    </message>
    <message>
      <source>avril</source>
      <translation>April</translation>
    </message>
    <message>
      <source>mai</source>
      <translation>May</translation>
    </message>
    <message>
      <source>juin</source>
      <translation>June</translation>
    </message>
    <message>
      <source>juillet</source>
      <translation>July</translation>
    </message>
    <message>
      <source>août</source>
      <translation>August</translation>
    </message>
    <message>
      <source>septembre</source>
      <translation>September</translation>
    </message>
    <message>
      <source>octobre</source>
      <translation>October</translation>
    </message>
    <message>
      <source>novembre</source>
      <translation>November</translation>
    </message>
    <message>
      <source>décembre</source>
      <translation>December</translation>
    </message>
    <message>
      <source>  (par défaut)</source>
      <translation>  (default)</translation>
    </message>
    <message>
      <source> (un seul choix)</source>
      <translation> (single choice)</translation>
    </message>
    <message>
      <source>Aucun moyen de paiement électronique n'est configuré.</source>
      <translation>No electronic payment method is configured.</translation>
    </message>
    <message>
      <source>Créez-les dans Paramètres → Moyens de paiement.</source>
      <translation>Create them in Settings → Payment methods.</translation>
    </message>
    <message>
      <source>Agrandir</source>
      <translation>Enlarge</translation>
    </message>
    <message>
      <source>Ce produit n'est pas un plat.</source>
      <translation>This product is not a dish.</translation>
    </message>
    <message>
      <source>Ce produit n'est pas un menu.</source>
      <translation>This product is not a menu.</translation>
    </message>
    <message>
      <source>Cette réservation ne peut plus être modifiée (Terminée).</source>
      <translation>This reservation can no longer be changed (completed).</translation>
    </message>
    <message>
      <source>Cette réservation ne peut plus être modifiée (Annulée).</source>
      <translation>This reservation can no longer be changed (cancelled).</translation>
    </message>
    <message>
      <source>Le statut d'une réservation terminée ne peut plus être modifié.</source>
      <translation>The status of a completed reservation can no longer be changed.</translation>
    </message>
    <message>
      <source>Le statut d'une réservation annulée ne peut plus être modifié.</source>
      <translation>The status of a cancelled reservation can no longer be changed.</translation>
    </message>
    <message>
      <source>Abandonner la saisie ?</source>
      <translation>Discard your input?</translation>
    </message>
    <message>
      <source>Ce que vous avez saisi sera perdu.</source>
      <translation>What you typed will be lost.</translation>
    </message>
    <message>
      <source>Continuer la saisie</source>
      <translation>Keep editing</translation>
    </message>
    <message>
      <source>Super administrateur</source>
      <translation>Super administrator</translation>
    </message>
    <message>
      <source>Aucune catégorie</source>
      <translation>No category</translation>
    </message>
    <message>
      <source>Aucun type de dépense</source>
      <translation>No expense type</translation>
    </message>
    <message>
      <source>Aucun guichet ni coffre</source>
      <translation>No counter or safe</translation>
    </message>
    <message>
      <source>Abandonner</source>
      <translation>Discard</translation>
    </message>
    <message>
      <source>Aucune catégorie : créez-en une dans Produits → Catégories.</source>
      <translation>No category: create one in Products → Categories.</translation>
    </message>
    <message>
      <source>Aucun type de mesure</source>
      <translation>No measure type</translation>
    </message>
    <message>
      <source>Aucune unité de mesure : créez-en dans Produits → Familles et unités.</source>
      <translation>No unit of measure: create them in Products → Families and units.</translation>
    </message>
    <message>
      <source>Aucun type de dépense : créez-en un dans Dépenses → Types de dépense.</source>
      <translation>No expense type: create one in Expenses → Expense types.</translation>
    </message>
    <message>
      <source>Aucun guichet ouvert ni coffre actif : voyez Trésorerie générale → Mon guichet ou Coffres.</source>
      <translation>No open counter or active safe: see General treasury → My counter or Safes.</translation>
    </message>
    <message>
      <source>Aucun vendeur</source>
      <translation>No seller</translation>
    </message>
    <message>
      <source>Aucun vendeur actif : créez-en un dans Gestion des utilisateurs → Utilisateurs.</source>
      <translation>No active seller: create one in User management → Users.</translation>
    </message>
    <message>
      <source>. Corrigez-le dans Comptabilité → Exercices, puis cliquez sur « Recomptabiliser ».</source>
      <translation>. Fix it in Accounting → Fiscal years, then click “Post again”.</translation>
    </message>
    <message>
      <source>Le montant est trop faible pour cette durée : une échéance serait nulle.</source>
      <translation>The amount is too small for this duration: an instalment would be nothing.</translation>
    </message>
    <message>
      <source>Naissance</source>
      <translation>Birth</translation>
    </message>
    <message>
      <source>Vente de plat</source>
      <translation>Dish sale</translation>
    </message>
    <message>
      <source>Vente de plat préparé</source>
      <translation>Prepared dish sale</translation>
    </message>
    <message>
      <source>Vente de composant</source>
      <translation>Component sale</translation>
    </message>
    <message>
      <source>Vente de menu</source>
      <translation>Menu sale</translation>
    </message>
    <message>
      <source>Vente de complément</source>
      <translation>Side item sale</translation>
    </message>
    <message>
      <source>Démarque</source>
      <translation>Write-off</translation>
    </message>
    <message>
      <source>Stock initial</source>
      <translation>Opening stock</translation>
    </message>
    <message>
      <source>Entrée (BL/facture)</source>
      <translation>Receipt (delivery note/invoice)</translation>
    </message>
    <message>
      <source>Bilan — actif</source>
      <translation>Balance sheet — assets</translation>
    </message>
    <message>
      <source>Bilan — passif</source>
      <translation>Balance sheet — liabilities</translation>
    </message>
    <message>
      <source>Comptes hors rubriques du modèle</source>
      <translation>Accounts outside the model's headings</translation>
    </message>
    <message>
      <source>Compte de résultat — charges</source>
      <translation>Income statement — expenses</translation>
    </message>
    <message>
      <source>Compte de résultat — produits</source>
      <translation>Income statement — income</translation>
    </message>
    <message>
      <source>Tableau des flux de trésorerie</source>
      <translation>Cash flow statement</translation>
    </message>
    <message>
      <source>Passif</source>
      <translation>Liabilities</translation>
    </message>
    <message>
      <source>Compte de charges</source>
      <translation>Expense account</translation>
    </message>
    <message>
      <source>Charges externes</source>
      <translation>External expenses</translation>
    </message>
    <message>
      <source>Produits financiers</source>
      <translation>Financial income</translation>
    </message>
    <message>
      <source>Compte de passif</source>
      <translation>Liability account</translation>
    </message>
    <message>
      <source>Compte d'actif</source>
      <translation>Asset account</translation>
    </message>
    <message>
      <source>Compte de produits</source>
      <translation>Income account</translation>
    </message>
    <message>
      <source>Paie</source>
      <translation>Payroll</translation>
    </message>
    <message>
      <source>Sauvegardes</source>
      <translation>Backups</translation>
    </message>
    <message>
      <source>Moteur de prix</source>
      <translation>Pricing engine</translation>
    </message>
    <message>
      <source>Centres de coûts</source>
      <translation>Cost centres</translation>
    </message>
    <message>
      <source>Aucune journée pour l'instant : ouvrez la journée ci-dessus pour commencer à vendre.</source>
      <translation>No sales day yet: open the day above to start selling.</translation>
    </message>
    <message>
      <source>Ouverte</source>
      <translation>Open</translation>
    </message>
    <message>
      <source>Fermée</source>
      <translation>Closed</translation>
    </message>
    <message>
      <source>Plat « %1 »</source>
      <translation>Dish “%1”</translation>
    </message>
    <message>
      <source>Menu « %1 »</source>
      <translation>Menu “%1”</translation>
    </message>
    <message>
      <source> HT = </source>
      <translation> excl. tax = </translation>
    </message>
    <message>
      <source>%1 ajouté.</source>
      <translation>%1 added.</translation>
    </message>
    <message>
      <source>Plat composé : coût d'achat %1 enregistré.</source>
      <translation>Dish composed: purchase cost %1 saved.</translation>
    </message>
    <message>
      <source>Menu composé : coût d'achat %1 enregistré.</source>
      <translation>Menu composed: purchase cost %1 saved.</translation>
    </message>
    <message>
      <source>Aucun type de congé : créez-le avec « Nouveau type ».</source>
      <translation>No leave type: create one with “New type”.</translation>
    </message>
    <message>
      <source>Aucune table : créez-la d'abord dans « Restaurant › Tables ».</source>
      <translation>No table: create it first in “Restaurant › Tables”.</translation>
    </message>
    <message>
      <source>Annulation de vente</source>
      <translation>Sale cancellation</translation>
    </message>
    <message>
      <source>Annulation de vente de plat</source>
      <translation>Dish sale cancellation</translation>
    </message>
    <message>
      <source>Annulation de vente de plat préparé</source>
      <translation>Prepared dish sale cancellation</translation>
    </message>
    <message>
      <source>Annulation de vente de composant</source>
      <translation>Component sale cancellation</translation>
    </message>
    <message>
      <source>Annulation de vente de menu</source>
      <translation>Menu sale cancellation</translation>
    </message>
    <message>
      <source>Annulation de vente de complément</source>
      <translation>Side item sale cancellation</translation>
    </message>
    <message>
      <source>Prévu </source>
      <translation>Planned </translation>
    </message>
    <message>
      <source>Dépensé </source>
      <translation>Spent </translation>
    </message>
    <message>
      <source>Approbation : </source>
      <translation>Approval: </translation>
    </message>
    <message>
      <source>Santé : </source>
      <translation>Health: </translation>
    </message>
    <message>
      <source> • budget </source>
      <translation> • budget </translation>
    </message>
    <message>
      <source>non comptabilisée</source>
      <translation>not posted</translation>
    </message>
    <message>
      <source>Dépense</source>
      <translation>Expense</translation>
    </message>
    <message>
      <source> • échéance </source>
      <translation> • due </translation>
    </message>
    <message>
      <source>Le montant compté en caisse est invalide.</source>
      <translation>The amount counted in the till is invalid.</translation>
    </message>
    <message>
      <source>Cet article est déjà en cuisine : seul un responsable peut l'annuler.</source>
      <translation>This item is already in the kitchen: only a manager can cancel it.</translation>
    </message>
    <message>
      <source>Les précommandes sont désactivées pour la caisse restaurant.</source>
      <translation>Pre-orders are disabled for the restaurant till.</translation>
    </message>
    <message>
      <source> min estimées</source>
      <translation> min estimated</translation>
    </message>
    <message>
      <source> article(s) • </source>
      <translation> item(s) • </translation>
    </message>
    <message>
      <source>Note : </source>
      <translation>Note: </translation>
    </message>
    <message>
      <source>Traitée par </source>
      <translation>Handled by </translation>
    </message>
    <message>
      <source> commande(s)</source>
      <translation> order(s)</translation>
    </message>
    <message>
      <source>Annuler la commande de </source>
      <translation>Cancel the order of </translation>
    </message>
    <message>
      <source>la table</source>
      <translation>the table</translation>
    </message>
    <message>
      <source>Toutes les commandes « %1 » seront supprimées.</source>
      <translation>All “%1” orders will be deleted.</translation>
    </message>
    <message>
      <source>client</source>
      <translation>customer</translation>
    </message>
    <message>
      <source>Commandes vitrine</source>
      <translation>Storefront orders</translation>
    </message>
    <message>
      <source>Quartier</source>
      <translation>District</translation>
    </message>
    <message>
      <source>Articles</source>
      <translation>Items</translation>
    </message>
    <message>
      <source>Négocier « %1 »</source>
      <translation>Negotiate “%1”</translation>
    </message>
    <message>
      <source>Prix actuel : </source>
      <translation>Current price: </translation>
    </message>
    <message>
      <source>Nouveau prix unitaire</source>
      <translation>New unit price</translation>
    </message>
    <message>
      <source>Nouveau total de la ligne</source>
      <translation>New line total</translation>
    </message>
    <message>
      <source>au lieu de </source>
      <translation>instead of </translation>
    </message>
    <message>
      <source>Garder ce contexte actif pour les prochaines ventes</source>
      <translation>Keep this context active for the next sales</translation>
    </message>
    <message>
      <source>Garder ce serveur actif pour les prochaines ventes</source>
      <translation>Keep this server active for the next sales</translation>
    </message>
    <message>
      <source>Vente annulée, plus d'articles.</source>
      <translation>Sale cancelled, no items left.</translation>
    </message>
    <message>
      <source>Les tarifs sont déjà à jour.</source>
      <translation>Prices are already up to date.</translation>
    </message>
    <message>
      <source>Les précommandes sont désactivées pour la caisse standard.</source>
      <translation>Pre-orders are disabled for the standard till.</translation>
    </message>
    <message>
      <source>Précommande créée : code </source>
      <translation>Pre-order created: code </translation>
    </message>
    <message>
      <source>). Remettez ce code au client.</source>
      <translation>). Give this code to the customer.</translation>
    </message>
    <message>
      <source>Précommande récupérée : la vente est prête à être encaissée.</source>
      <translation>Pre-order retrieved: the sale is ready to be paid.</translation>
    </message>
    <message>
      <source>Précédent</source>
      <translation>Previous</translation>
    </message>
    <message>
      <source>Suivant</source>
      <translation>Next</translation>
    </message>
    <message>
      <source>sur %1 mois</source>
      <translation>over %1 months</translation>
    </message>
    <message>
      <source>à %1 %</source>
      <translation>at %1%</translation>
    </message>
    <message>
      <source>récurrente</source>
      <translation>recurring</translation>
    </message>
    <message>
      <source>finalisée</source>
      <translation>finalised</translation>
    </message>
    <message>
      <source>brouillon</source>
      <translation>draft</translation>
    </message>
    <message>
      <source> • par </source>
      <translation> • by </translation>
    </message>
    <message>
      <source>%1 contrat(s) arrivent à expiration sous 30 jours</source>
      <translation>%1 contract(s) expiring within 30 days</translation>
    </message>
    <message>
      <source>%1 anniversaire(s) aujourd'hui</source>
      <translation>%1 birthday(s) today</translation>
    </message>
    <message>
      <source> an(s)</source>
      <translation> year(s)</translation>
    </message>
    <message>
      <source>) le </source>
      <translation>) on </translation>
    </message>
    <message>
      <source>Majoration </source>
      <translation>Premium </translation>
    </message>
    <message>
      <source> % • montant </source>
      <translation> % • amount </translation>
    </message>
    <message>
      <source>CNI</source>
      <translation>ID card</translation>
    </message>
    <message>
      <source>Passeport</source>
      <translation>Passport</translation>
    </message>
    <message>
      <source>Attestation</source>
      <translation>Certificate</translation>
    </message>
    <message>
      <source>Casier judiciaire</source>
      <translation>Criminal record</translation>
    </message>
    <message>
      <source>Diplôme</source>
      <translation>Diploma</translation>
    </message>
    <message>
      <source>CV</source>
      <translation>CV</translation>
    </message>
    <message>
      <source>Certificat médical</source>
      <translation>Medical certificate</translation>
    </message>
    <message>
      <source>Permis</source>
      <translation>Licence</translation>
    </message>
    <message>
      <source>Expire le </source>
      <translation>Expires on </translation>
    </message>
    <message>
      <source>chez </source>
      <translation>with </translation>
    </message>
    <message>
      <source> jusqu'au </source>
      <translation> until </translation>
    </message>
    <message>
      <source>série </source>
      <translation>serial </translation>
    </message>
    <message>
      <source> jour(s)</source>
      <translation> day(s)</translation>
    </message>
    <message>
      <source>décidée par </source>
      <translation>decided by </translation>
    </message>
    <message>
      <source>budget </source>
      <translation>budget </translation>
    </message>
    <message>
      <source> participant(s)</source>
      <translation> participant(s)</translation>
    </message>
    <message>
      <source>salaire </source>
      <translation>salary </translation>
    </message>
    <message>
      <source> candidature(s)</source>
      <translation> application(s)</translation>
    </message>
    <message>
      <source> poste(s)</source>
      <translation> position(s)</translation>
    </message>
    <message>
      <source>publiée le </source>
      <translation>published on </translation>
    </message>
    <message>
      <source>acquise le </source>
      <translation>acquired on </translation>
    </message>
    <message>
      <source>  •  origine </source>
      <translation>  •  cost </translation>
    </message>
    <message>
      <source>  •  amortie </source>
      <translation>  •  depreciated </translation>
    </message>
    <message>
      <source>  •  VNC </source>
      <translation>  •  NBV </translation>
    </message>
    <message>
      <source>  •  cédée le </source>
      <translation>  •  disposed of on </translation>
    </message>
    <message>
      <source>, pièce </source>
      <translation>, entry </translation>
    </message>
    <message>
      <source>sous-total</source>
      <translation>subtotal</translation>
    </message>
    <message>
      <source>résultat</source>
      <translation>result</translation>
    </message>
    <message>
      <source>négatif</source>
      <translation>negative</translation>
    </message>
    <message>
      <source>Formule</source>
      <translation>Formula</translation>
    </message>
    <message>
      <source>Variation du bilan</source>
      <translation>Balance sheet change</translation>
    </message>
    <message>
      <source>Formule sur le bilan N-1</source>
      <translation>Formula on the prior-year balance sheet</translation>
    </message>
    <message>
      <source> — niveau </source>
      <translation> — level </translation>
    </message>
    <message>
      <source>Soumis par </source>
      <translation>Submitted by </translation>
    </message>
    <message>
      <source> • prévu </source>
      <translation> • planned </translation>
    </message>
    <message>
      <source> / réalisé </source>
      <translation> / actual </translation>
    </message>
    <message>
      <source> • Prévu </source>
      <translation> • Planned </translation>
    </message>
    <message>
      <source> • Engagé </source>
      <translation> • Committed </translation>
    </message>
    <message>
      <source> • Réalisé </source>
      <translation> • Actual </translation>
    </message>
    <message>
      <source>Promotion</source>
      <translation>Promotion</translation>
    </message>
    <message>
      <source>Export %1 enregistré : %2</source>
      <translation>%1 export saved: %2</translation>
    </message>
    <message>
      <source>Produits les plus vendus</source>
      <translation>Best-selling products</translation>
    </message>
    <message>
      <source>Classement</source>
      <translation>Rank</translation>
    </message>
    <message>
      <source>Par jour</source>
      <translation>By day</translation>
    </message>
    <message>
      <source>Par mois</source>
      <translation>By month</translation>
    </message>
    <message>
      <source>Créée le</source>
      <translation>Created on</translation>
    </message>
    <message>
      <source>Marge</source>
      <translation>Margin</translation>
    </message>
    <message>
      <source>Taux moyen</source>
      <translation>Average rate</translation>
    </message>
    <message>
      <source>PA TTC</source>
      <translation>Purchase price incl. tax</translation>
    </message>
    <message>
      <source>PV TTC</source>
      <translation>Selling price incl. tax</translation>
    </message>
    <message>
      <source>Seuil d'alerte</source>
      <translation>Alert threshold</translation>
    </message>
    <message>
      <source>Manquant</source>
      <translation>Missing</translation>
    </message>
    <message>
      <source>Stock total</source>
      <translation>Total stock</translation>
    </message>
    <message>
      <source>Valeur de vente</source>
      <translation>Sales value</translation>
    </message>
    <message>
      <source>Panier moyen</source>
      <translation>Average basket</translation>
    </message>
    <message>
      <source>Déclaré</source>
      <translation>Declared</translation>
    </message>
    <message>
      <source>Part</source>
      <translation>Share</translation>
    </message>
    <message>
      <source>N° fournisseur</source>
      <translation>Supplier no.</translation>
    </message>
    <message>
      <source>Déjà payé</source>
      <translation>Already paid</translation>
    </message>
    <message>
      <source>Saisie par</source>
      <translation>Entered by</translation>
    </message>
    <message>
      <source>Réglé</source>
      <translation>Settled</translation>
    </message>
    <message>
      <source>Reste</source>
      <translation>Remaining</translation>
    </message>
    <message>
      <source>Saisi par</source>
      <translation>Entered by</translation>
    </message>
    <message>
      <source>Nombre</source>
      <translation>Number</translation>
    </message>
    <message>
      <source>CA total</source>
      <translation>Total revenue</translation>
    </message>
    <message>
      <source>Moyenne mensuelle</source>
      <translation>Monthly average</translation>
    </message>
    <message>
      <source>Meilleur mois</source>
      <translation>Best month</translation>
    </message>
    <message>
      <source>Mois le plus faible</source>
      <translation>Weakest month</translation>
    </message>
    <message>
      <source>Marge totale</source>
      <translation>Total margin</translation>
    </message>
    <message>
      <source>Taux de marge global</source>
      <translation>Overall margin rate</translation>
    </message>
    <message>
      <source>Bénéfice total (marge)</source>
      <translation>Total profit (margin)</translation>
    </message>
    <message>
      <source>Bénéfice moyen mensuel</source>
      <translation>Average monthly profit</translation>
    </message>
    <message>
      <source>Meilleur taux (CA ≥ 10 000)</source>
      <translation>Best rate (revenue ≥ 10,000)</translation>
    </message>
    <message>
      <source>Meilleurs mois</source>
      <translation>Best months</translation>
    </message>
    <message>
      <source>CA cumulé</source>
      <translation>Cumulative revenue</translation>
    </message>
    <message>
      <source>Marge cumulée</source>
      <translation>Cumulative margin</translation>
    </message>
    <message>
      <source>Valeur du stock (achat TTC)</source>
      <translation>Stock value (purchase incl. tax)</translation>
    </message>
    <message>
      <source>Valeur de vente (TTC)</source>
      <translation>Sales value (incl. tax)</translation>
    </message>
    <message>
      <source>Produits en alerte</source>
      <translation>Products on alert</translation>
    </message>
    <message>
      <source>Produits en rupture</source>
      <translation>Out-of-stock products</translation>
    </message>
    <message>
      <source>Valeur manquante (achat TTC)</source>
      <translation>Missing value (purchase incl. tax)</translation>
    </message>
    <message>
      <source>Mouvements affichés</source>
      <translation>Movements shown</translation>
    </message>
    <message>
      <source>Produits actifs</source>
      <translation>Active products</translation>
    </message>
    <message>
      <source>Valeur de vente du stock</source>
      <translation>Stock sales value</translation>
    </message>
    <message>
      <source>Valeur totale (achat TTC)</source>
      <translation>Total value (purchase incl. tax)</translation>
    </message>
    <message>
      <source>Sessions affichées</source>
      <translation>Sessions shown</translation>
    </message>
    <message>
      <source>Ventes annulées</source>
      <translation>Cancelled sales</translation>
    </message>
    <message>
      <source>Montant annulé</source>
      <translation>Amount cancelled</translation>
    </message>
    <message>
      <source>Total validé (TTC)</source>
      <translation>Total validated (incl. tax)</translation>
    </message>
    <message>
      <source>Lignes</source>
      <translation>Lines</translation>
    </message>
    <message>
      <source>Commandes</source>
      <translation>Orders</translation>
    </message>
    <message>
      <source>Taux de fidélisation</source>
      <translation>Retention rate</translation>
    </message>
    <message>
      <source>Total des crédits</source>
      <translation>Total credit</translation>
    </message>
    <message>
      <source>Total réglé</source>
      <translation>Total settled</translation>
    </message>
    <message>
      <source>Reste dû</source>
      <translation>Balance due</translation>
    </message>
    <message>
      <source>Meilleur vendeur</source>
      <translation>Top seller</translation>
    </message>
    <message>
      <source>Rubrique</source>
      <translation>Heading</translation>
    </message>
    <message>
      <source>Synthèse de l'exercice</source>
      <translation>Financial year summary</translation>
    </message>
    <message>
      <source>Comptes</source>
      <translation>Accounts</translation>
    </message>
    <message>
      <source>Total débit</source>
      <translation>Total debit</translation>
    </message>
    <message>
      <source>Total crédit</source>
      <translation>Total credit</translation>
    </message>
    <message>
      <source>Équilibre</source>
      <translation>Balance</translation>
    </message>
    <message>
      <source>Total actif</source>
      <translation>Total assets</translation>
    </message>
    <message>
      <source>Total passif</source>
      <translation>Total liabilities</translation>
    </message>
    <message>
      <source>Chiffre d'affaires (ventes validées)</source>
      <translation>Revenue (validated sales)</translation>
    </message>
    <message>
      <source>Achats (bons de livraison validés)</source>
      <translation>Purchases (validated delivery notes)</translation>
    </message>
    <message>
      <source>Trésorerie (encaissements − décaissements)</source>
      <translation>Cash (receipts − payments)</translation>
    </message>
    <message>
      <source>Réf.</source>
      <translation>Ref.</translation>
    </message>
    <message>
      <source>Bilan</source>
      <translation>Balance sheet</translation>
    </message>
    <message>
      <source>    • </source>
      <translation>    • </translation>
    </message>
    <message>
      <source>Dernière sauvegarde : </source>
      <translation>Last backup: </translation>
    </message>
    <message>
      <source>Restauration en cours…</source>
      <translation>Restore in progress…</translation>
    </message>
    <message>
      <source>Motif : </source>
      <translation>Reason: </translation>
    </message>
    <message>
      <source>modification(s) vont être appliquées. Les totaux calculés (cumuls des ventes, des mouvements, des pièces) sont reconstruits à partir des lignes : rien de ce qui a été saisi n'est perdu.</source>
      <translation>change(s) will be applied. The computed totals (sales, stock movement and entry totals) are rebuilt from the rows: nothing that was typed is lost.</translation>
    </message>
    <message>
      <source>Étape %1 sur %2 : %3</source>
      <translation>Step %1 of %2: %3</translation>
    </message>
    <message>
      <source>ligne(s)</source>
      <translation>row(s)</translation>
    </message>
    <message>
      <source>modification(s) vont être ajoutées. Rien n'est supprimé ni modifié.</source>
      <translation>change(s) will be added. Nothing is deleted or changed.</translation>
    </message>
    <message>
      <source>Appui long : effacer la date</source>
      <translation>Long press: clear the date</translation>
    </message>
    <message>
      <source>Mot de passe temporaire de </source>
      <translation>Temporary password for </translation>
    </message>
    <message>
      <source>Il n'est affiché qu'une seule fois : communiquez-le à l'utilisateur.</source>
      <translation>It is shown only once: pass it on to the user.</translation>
    </message>
    <message>
      <source>Colonnes attendues : </source>
      <translation>Expected columns: </translation>
    </message>
    <message>
      <source>Fichier : </source>
      <translation>File: </translation>
    </message>
    <message>
      <source>Modèle impossible : </source>
      <translation>Template unavailable: </translation>
    </message>
    <message>
      <source>Résumé</source>
      <translation>Summary</translation>
    </message>
    <message>
      <source>Approbation du lancement</source>
      <translation>Launch approval</translation>
    </message>
    <message>
      <source>Tâches dépendantes</source>
      <translation>Dependent tasks</translation>
    </message>
    <message>
      <source> • parent </source>
      <translation> • parent </translation>
    </message>
    <message>
      <source>oui</source>
      <translation>yes</translation>
    </message>
    <message>
      <source>non</source>
      <translation>no</translation>
    </message>
    <message>
      <source>Aucun</source>
      <translation>None</translation>
    </message>
    <message>
      <source>Supérieur</source>
      <translation>Up</translation>
    </message>
    <message>
      <source>Inférieur</source>
      <translation>Down</translation>
    </message>
    <message>
      <source>Au plus proche</source>
      <translation>Nearest</translation>
    </message>
    <message>
      <source>Rentable</source>
      <translation>Profitable</translation>
    </message>
    <message>
      <source>À surveiller</source>
      <translation>To watch</translation>
    </message>
    <message>
      <source>Risque de perte</source>
      <translation>Risk of loss</translation>
    </message>
    <message>
      <source>Déficitaire</source>
      <translation>Loss-making</translation>
    </message>
    <message>
      <source>Vide : un code-barres est généré à l'enregistrement</source>
      <translation>Empty: a barcode is generated on saving</translation>
    </message>
    <message>
      <source>Aucun client enregistré : créez-en un dans Paramètres → Clients.</source>
      <translation>No customer yet: create one in Settings → Customers.</translation>
    </message>
    <message>
      <source>Aucun fournisseur : créez-en un dans Fournisseurs.</source>
      <translation>No supplier yet: create one in Suppliers.</translation>
    </message>
    <message>
      <source>Aucun fournisseur</source>
      <translation>No supplier</translation>
    </message>
    <message>
      <source>Filtrer sur une colonne :</source>
      <translation>Filter on a column:</translation>
    </message>
    <message>
      <source>Filtrer sur cette colonne</source>
      <translation>Filter on this column</translation>
    </message>
    <message>
      <source>Session fermée.</source>
      <translation>Session closed.</translation>
    </message>
    <message>
      <source>Session fermée. La connexion au serveur a été perdue pendant la fermeture, qui est bien enregistrée : son rapport se consulte dans « Sessions de caisse ».</source>
      <translation>Session closed. The connection to the server was lost during the closing, which is recorded: its report is in “Till sessions”.</translation>
    </message>
    <message>
      <source>Impossible de valider la vente :</source>
      <translation>Cannot validate the sale:</translation>
    </message>
    <message>
      <source>notification</source>
      <translation>notification</translation>
    </message>
    <message>
      <source>notifications</source>
      <translation>notifications</translation>
    </message>
    <message>
      <source>produit périmé</source>
      <translation>expired product</translation>
    </message>
    <message>
      <source>produits périmés</source>
      <translation>expired products</translation>
    </message>
    <message>
      <source>produit bientôt périmé</source>
      <translation>product expiring soon</translation>
    </message>
    <message>
      <source>produits bientôt périmés</source>
      <translation>products expiring soon</translation>
    </message>
    <message>
      <source>bon de livraison en attente</source>
      <translation>pending delivery note</translation>
    </message>
    <message>
      <source>bons de livraison en attente</source>
      <translation>pending delivery notes</translation>
    </message>
    <message>
      <source>crédit client impayé</source>
      <translation>unpaid customer credit</translation>
    </message>
    <message>
      <source>crédits clients impayés</source>
      <translation>unpaid customer credits</translation>
    </message>
    <message>
      <source>fournisseur non payé</source>
      <translation>unpaid supplier</translation>
    </message>
    <message>
      <source>fournisseurs non payés</source>
      <translation>unpaid suppliers</translation>
    </message>
    <message>
      <source>Comptabilisation automatique des ventes</source>
      <translation>Automatic posting of sales</translation>
    </message>
    <message>
      <source>Comptabilisation automatique des bons de livraison</source>
      <translation>Automatic posting of delivery notes</translation>
    </message>
    <message>
      <source>Comptabilisation automatique des dépenses</source>
      <translation>Automatic posting of expenses</translation>
    </message>
    <message>
      <source>Comptabilisation automatique des mouvements de stock</source>
      <translation>Automatic posting of stock movements</translation>
    </message>
    <message>
      <source>Code du journal des ventes</source>
      <translation>Sales journal code</translation>
    </message>
    <message>
      <source>Code du journal des achats</source>
      <translation>Purchases journal code</translation>
    </message>
    <message>
      <source>Code du journal de caisse</source>
      <translation>Cash journal code</translation>
    </message>
    <message>
      <source>Code du journal des opérations diverses</source>
      <translation>Miscellaneous operations journal code</translation>
    </message>
    <message>
      <source>Code du journal des stocks</source>
      <translation>Stock journal code</translation>
    </message>
    <message>
      <source>Taux de TVA par défaut</source>
      <translation>Default VAT rate</translation>
    </message>
    <message>
      <source>Exercice comptable en cours (0 : aucun)</source>
      <translation>Current fiscal year (0: none)</translation>
    </message>
    <message>
      <source>Durée du verrou d'une commande en caisse resto (minutes)</source>
      <translation>Lock time of an order at the restaurant till (minutes)</translation>
    </message>
    <message>
      <source>Ventes de marchandises</source>
      <translation>Sales of goods</translation>
    </message>
    <message>
      <source>Caisse (espèces)</source>
      <translation>Cash (notes and coins)</translation>
    </message>
    <message>
      <source>Banque / paiements électroniques</source>
      <translation>Bank / electronic payments</translation>
    </message>
    <message>
      <source>Avances clients</source>
      <translation>Customer advances</translation>
    </message>
    <message>
      <source>Achats de marchandises</source>
      <translation>Purchases of goods</translation>
    </message>
    <message>
      <source>TVA à décaisser</source>
      <translation>VAT payable</translation>
    </message>
    <message>
      <source>Stock de marchandises</source>
      <translation>Stock of goods</translation>
    </message>
    <message>
      <source>Variation de stock</source>
      <translation>Change in stock</translation>
    </message>
    <message>
      <source>Charges diverses (dépenses)</source>
      <translation>Miscellaneous charges (expenses)</translation>
    </message>
    <message>
      <source>Dotations aux amortissements</source>
      <translation>Depreciation charges</translation>
    </message>
    <message>
      <source>Amortissements cumulés</source>
      <translation>Accumulated depreciation</translation>
    </message>
    <message>
      <source>Produit de cession</source>
      <translation>Proceeds from disposal</translation>
    </message>
    <message>
      <source>Valeur comptable des éléments cédés</source>
      <translation>Book value of assets disposed of</translation>
    </message>
    <message>
      <source>Loyers</source>
      <translation>Rents</translation>
    </message>
    <message>
      <source>Cautions</source>
      <translation>Deposits</translation>
    </message>
    <message>
      <source>Commissions d'agence</source>
      <translation>Agency commissions</translation>
    </message>
    <message>
      <source>Propriétaires à reverser</source>
      <translation>Owners to be paid</translation>
    </message>
    <message>
      <source>Salaires bruts</source>
      <translation>Gross salaries</translation>
    </message>
    <message>
      <source>Charges sociales patronales</source>
      <translation>Employer social charges</translation>
    </message>
    <message>
      <source>Salaires nets à payer</source>
      <translation>Net salaries payable</translation>
    </message>
    <message>
      <source>Cotisations sociales à payer</source>
      <translation>Social contributions payable</translation>
    </message>
    <message>
      <source>Impôts sur salaires à payer</source>
      <translation>Payroll taxes payable</translation>
    </message>
    <message>
      <source>Autres retenues sur salaire</source>
      <translation>Other salary deductions</translation>
    </message>
    <message>
      <source>Automatisation</source>
      <translation>Automation</translation>
    </message>
    <message>
      <source>Journaux</source>
      <translation>Journals</translation>
    </message>
    <message>
      <source>Fiscalité</source>
      <translation>Taxation</translation>
    </message>
    <message>
      <source>Exercice</source>
      <translation>Fiscal year</translation>
    </message>
  </context>
  <context>
    <name>Modeles</name>
    <message>
      <source>(?#0)^Stock insuffisant pour '(.+)' ! \(Disponible : (.+), requis après conversion : (.+)\)$</source>
      <translation>Insufficient stock for '{1}'! (Available: {2}, required after conversion: {3})</translation>
    </message>
    <message>
      <source>(?#1)^Stock insuffisant pour '(.+)' ! \(Disponible : (.+)\)$</source>
      <translation>Insufficient stock for '{1}'! (Available: {2})</translation>
    </message>
    <message>
      <source>(?#2)^Stock insuffisant pour '(.+)' \(disponible : (.+), demandé : (.+)\)\.$</source>
      <translation>Insufficient stock for '{1}' (available: {2}, requested: {3}).</translation>
    </message>
    <message>
      <source>(?#3)^Stock insuffisant pour '(.+)' !$</source>
      <translation>Insufficient stock for '{1}'!</translation>
    </message>
    <message>
      <source>(?#4)^Stock insuffisant ! \(Disponible: (.+), requis après conversion : (.+)\)$</source>
      <translation>Insufficient stock! (Available: {1}, required after conversion: {2})</translation>
    </message>
    <message>
      <source>(?#5)^Stock insuffisant ! \(Disponible: (.+)\)$</source>
      <translation>Insufficient stock! (Available: {1})</translation>
    </message>
    <message>
      <source>(?#6)^Stock insuffisant ! Disponible: (.+)$</source>
      <translation>Insufficient stock! Available: {1}</translation>
    </message>
    <message>
      <source>(?#7)^Stock insuffisant pour le produit composé ! (.+)$</source>
      <translation>Insufficient stock for the composite product! {1}</translation>
    </message>
    <message>
      <source>(?#8)^Stock insuffisant pour annuler : (.+)$</source>
      <translation>Insufficient stock to cancel: {1}</translation>
    </message>
    <message>
      <source>(?#9)^Limite de stock atteinte pour '(.+)' ! \(Max: (.+)\)$</source>
      <translation>Stock limit reached for '{1}'! (Max: {2})</translation>
    </message>
    <message>
      <source>(?#10)^Impossible d'ajouter plus de '(.+)'\. (.+)$</source>
      <translation>Cannot add more '{1}'. {2}</translation>
    </message>
    <message>
      <source>(?#11)^Paiement insuffisant : (.+) (.+) reçus pour un total de (.+) (.+)\.$</source>
      <translation>Insufficient payment: {1} {2} received for a total of {3} {4}.</translation>
    </message>
    <message>
      <source>(?#12)^L'espèce saisie \((.+)\) est insuffisante\.</source>
      <translation>The cash entered ({1}) is insufficient.</translation>
    </message>
    <message>
      <source>(?#13)^Le total négocié doit dépasser le supplément des compléments \((.+)\)\.$</source>
      <translation>The negotiated total must exceed the add-ons supplement ({1}).</translation>
    </message>
    <message>
      <source>(?#14)^Le tiroir-caisse n'a pas pu être ouvert \(imprimante « (.+) » injoignable\)\. L'ouverture a été tracée\.$</source>
      <translation>The cash drawer could not be opened (printer « {1} » unreachable). The opening was logged.</translation>
    </message>
    <message>
      <source>(?#16)(?s)^Erreur lors de la validation de la vente : aucune donnée n.a été modifiée\. \((.+)\)$</source>
      <translation>Error while validating the sale: no data was modified. ({1})</translation>
    </message>
    <message>
      <source>(?#17)^Le complément « (.+) » a été désactivé pendant que la vente était en cours : retirez-le du panier puis réessayez\.$</source>
      <translation>The add-on « {1} » was disabled while the sale was in progress: remove it from the cart and try again.</translation>
    </message>
    <message>
      <source>(?#18)^Produit #(.+) introuvable lors de l.annulation de la vente directe\.$</source>
      <translation>Product #{1} not found while cancelling the direct sale.</translation>
    </message>
    <message>
      <source>(?#19)^Le cumul des avoirs \((.+)\) dépasserait le total de la vente \((.+)\)\.$</source>
      <translation>The total of the credit notes ({1}) would exceed the sale total ({2}).</translation>
    </message>
    <message>
      <source>(?#20)^Le groupe « (.+) » est obligatoire : choisissez au moins un complément\.$</source>
      <translation>The group « {1} » is required: choose at least one add-on.</translation>
    </message>
    <message>
      <source>(?#21)^Le groupe « (.+) » demande au moins (.+) choix\.$</source>
      <translation>The group « {1} » requires at least {2} choice(s).</translation>
    </message>
    <message>
      <source>(?#22)^Le groupe « (.+) » accepte au plus (.+) choix\.$</source>
      <translation>The group « {1} » accepts at most {2} choice(s).</translation>
    </message>
    <message>
      <source>(?#23)^Le groupe « (.+) » n'accepte qu'un seul choix\.$</source>
      <translation>The group « {1} » accepts only one choice.</translation>
    </message>
    <message>
      <source>(?#24)^Commande verrouillée par (.+)$</source>
      <translation>Order locked by {1}</translation>
    </message>
    <message>
      <source>(?#25)^Cette table est réservée pour (.+)$</source>
      <translation>This table is reserved for {1}</translation>
    </message>
    <message>
      <source>(?#26)^La table (.+) n'est pas libre et ne peut pas être fusionnée\.$</source>
      <translation>Table {1} is not free and cannot be merged.</translation>
    </message>
    <message>
      <source>(?#27)^Cette table ne peut accueillir que (.+) personne\(s\) \(demandé : (.+)\)\.$</source>
      <translation>This table can only seat {1} person(s) (requested: {2}).</translation>
    </message>
    <message>
      <source>(?#28)^Table déjà réservée \(réservation (.+)\)\.$</source>
      <translation>Table already reserved (reservation {1}).</translation>
    </message>
    <message>
      <source>(?#29)^Le montant estimé \((.+)\) ne peut pas être inférieur au montant déjà encaissé \((.+)\)\.$</source>
      <translation>The estimated amount ({1}) cannot be lower than the amount already collected ({2}).</translation>
    </message>
    <message>
      <source>(?#30)^Cette réservation ne peut plus être modifiée \((.+)\)\.$</source>
      <translation>This reservation can no longer be changed ({1}).</translation>
    </message>
    <message>
      <source>(?#31)^Le statut d'une réservation (.+) ne peut plus être modifié\.$</source>
      <translation>The status of a {1} reservation can no longer be changed.</translation>
    </message>
    <message>
      <source>(?#32)^Annulation impossible : un acompte de (.+) a été encaissé\. Remboursez-le d'abord\.$</source>
      <translation>Cancellation not possible: a down payment of {1} has been collected. Refund it first.</translation>
    </message>
    <message>
      <source>(?#33)^Le montant (.+) dépasse le reste à payer \((.+)\)\.$</source>
      <translation>The amount {1} exceeds the remaining balance ({2}).</translation>
    </message>
    <message>
      <source>(?#34)^Le montant (.+) dépasse le total restant dû \((.+)\)\.$</source>
      <translation>The amount {1} exceeds the total remaining due ({2}).</translation>
    </message>
    <message>
      <source>(?#35)^Le remboursement \((.+)\) dépasse l'acompte encaissé \((.+)\)\.$</source>
      <translation>The refund ({1}) exceeds the down payment collected ({2}).</translation>
    </message>
    <message>
      <source>(?#36)^Journal non trouvé : (.+)$</source>
      <translation>Journal not found: {1}</translation>
    </message>
    <message>
      <source>(?#37)^Journal inconnu ou inactif : (.+)$</source>
      <translation>Unknown or inactive journal: {1}</translation>
    </message>
    <message>
      <source>(?#38)^Compte non trouvé : (.+)$</source>
      <translation>Account not found: {1}</translation>
    </message>
    <message>
      <source>(?#39)^Compte client non trouvé : (.+)$</source>
      <translation>Customer account not found: {1}</translation>
    </message>
    <message>
      <source>(?#40)^Compte trésorerie non trouvé : (.+)$</source>
      <translation>Treasury account not found: {1}</translation>
    </message>
    <message>
      <source>(?#41)^Compte fournisseurs non trouvé : (.+)$</source>
      <translation>Supplier account not found: {1}</translation>
    </message>
    <message>
      <source>(?#42)^Compte de dotation aux amortissements non trouvé : (.+)$</source>
      <translation>Depreciation charge account not found: {1}</translation>
    </message>
    <message>
      <source>(?#43)^Compte d'amortissement non trouvé : (.+)$</source>
      <translation>Accumulated depreciation account not found: {1}</translation>
    </message>
    <message>
      <source>(?#44)^Compte comptable introuvable : (.+)\.$</source>
      <translation>Ledger account not found: {1}.</translation>
    </message>
    <message>
      <source>(?#45)^Le compte (.+) est désactivé\.$</source>
      <translation>Account {1} is disabled.</translation>
    </message>
    <message>
      <source>(?#46)^Pièce déséquilibrée : débit (.+) ≠ crédit (.+)\.$</source>
      <translation>Unbalanced entry: debit {1} ≠ credit {2}.</translation>
    </message>
    <message>
      <source>(?#47)^Exercice introuvable : (.+)$</source>
      <translation>Fiscal year not found: {1}</translation>
    </message>
    <message>
      <source>(?#48)^Cette période chevauche l'exercice « (.+) »\.$</source>
      <translation>This period overlaps the fiscal year « {1} ».</translation>
    </message>
    <message>
      <source>(?#49)^Impossible de réactiver : chevauchement avec l'exercice ouvert « (.+) »\.$</source>
      <translation>Cannot reactivate: overlap with the open fiscal year « {1} ».</translation>
    </message>
    <message>
      <source>(?#50)^Impossible de supprimer : (.+) écriture\(s\) comptable\(s\) rattachée\(s\)\.$</source>
      <translation>Cannot delete: {1} accounting entry(ies) attached.</translation>
    </message>
    <message>
      <source>(?#51)^Impossible de supprimer : (.+) budget\(s\) lié\(s\)\.$</source>
      <translation>Cannot delete: {1} linked budget(s).</translation>
    </message>
    <message>
      <source>(?#52)^Impossible de supprimer : (.+) clôture\(s\) mensuelle\(s\) liée\(s\)\.$</source>
      <translation>Cannot delete: {1} linked monthly closing(s).</translation>
    </message>
    <message>
      <source>(?#53)^Impossible de supprimer : (.+) déclaration\(s\) de TVA liée\(s\)\.$</source>
      <translation>Cannot delete: {1} linked VAT return(s).</translation>
    </message>
    <message>
      <source>(?#54)^Tous les mois doivent être clôturés avant la clôture annuelle\. Mois manquants : (.+)$</source>
      <translation>All months must be closed before the annual closing. Missing months: {1}</translation>
    </message>
    <message>
      <source>(?#55)^La journée du (.+) est déjà clôturée\.$</source>
      <translation>The sales day of {1} is already closed.</translation>
    </message>
    <message>
      <source>(?#56)^La date de cession doit être postérieure ou égale à la date d.acquisition \((.+)\)\.$</source>
      <translation>The disposal date must be on or after the acquisition date ({1}).</translation>
    </message>
    <message>
      <source>(?#57)^Ce bien n'est pas disponible \(statut actuel : (.+)\)\.$</source>
      <translation>This property is not available (current status: {1}).</translation>
    </message>
    <message>
      <source>(?#58)^Ce bien n'est plus disponible \(statut : (.+)\)\.$</source>
      <translation>This property is no longer available (status: {1}).</translation>
    </message>
    <message>
      <source>(?#59)^Cet équipement n'est pas disponible \((.+)\)\.$</source>
      <translation>This equipment is not available ({1}).</translation>
    </message>
    <message>
      <source>(?#60)^La pénalité ne peut pas dépasser le montant déjà encaissé \((.+)\)\.$</source>
      <translation>The penalty cannot exceed the amount already collected ({1}).</translation>
    </message>
    <message>
      <source>(?#61)^Cette étape ne concerne pas une vente de (.+)\.$</source>
      <translation>This step does not concern a sale of {1}.</translation>
    </message>
    <message>
      <source>(?#62)^Solde de congé insuffisant : (.+) jour\(s\) restant\(s\), (.+) demandé\(s\)\.$</source>
      <translation>Insufficient leave balance: {1} day(s) remaining, {2} requested.</translation>
    </message>
    <message>
      <source>(?#63)^Le bulletin de (.+) pour cet employé est déjà (.+?)\.?$</source>
      <translation>The payslip for {1} for this employee is already {2}.</translation>
    </message>
    <message>
      <source>(?#64)^Chaque note doit être comprise entre 0 et 5 \((.+)\)\.$</source>
      <translation>Each rating must be between 0 and 5 ({1}).</translation>
    </message>
    <message>
      <source>(?#65)^Impossible de supprimer ce (département|service|poste) : (.+)$</source>
      <translation>Cannot delete this {1}: {2}</translation>
    </message>
    <message>
      <source>(?#66)^Impossible de supprimer ce patron : il est utilisé par (.+) contrat\(s\)\.$</source>
      <translation>Cannot delete this template: it is used by {1} contract(s).</translation>
    </message>
    <message>
      <source>(?#67)^Impossible de supprimer ce produit : (.+)\.$</source>
      <translation>Cannot delete this product: {1}.</translation>
    </message>
    <message>
      <source>(?#68)^Impossible de supprimer « (.+) »(.*)$</source>
      <translation>Cannot delete « {1} »{2}</translation>
    </message>
    <message>
      <source>(?#69)^« (.+) » a déjà servi dans une vente : désactivez-le au lieu de le supprimer\.$</source>
      <translation>« {1} » has already been used in a sale: deactivate it instead of deleting it.</translation>
    </message>
    <message>
      <source>(?#70)^Le nom (.+) est obligatoire\.$</source>
      <translation>The name {1} is required.</translation>
    </message>
    <message>
      <source>(?#71)^Le nom (.+) est trop long \(255 caractères maximum\)\.$</source>
      <translation>The name {1} is too long (255 characters maximum).</translation>
    </message>
    <message>
      <source>(?#72)^Le champ « (.+) » est requis\.$</source>
      <translation>The field « {1} » is required.</translation>
    </message>
    <message>
      <source>(?#73)^Le champ « (.+) » doit être un entier\.$</source>
      <translation>The field « {1} » must be a whole number.</translation>
    </message>
    <message>
      <source>(?#74)^Le champ « (.+) » doit être un nombre\.$</source>
      <translation>The field « {1} » must be a number.</translation>
    </message>
    <message>
      <source>(?#75)^Le champ « (.+) » doit être supérieur ou égal à (.+)\.$</source>
      <translation>The field « {1} » must be greater than or equal to {2}.</translation>
    </message>
    <message>
      <source>(?#76)^Le champ « (.+) » doit être inférieur ou égal à (.+)\.$</source>
      <translation>The field « {1} » must be less than or equal to {2}.</translation>
    </message>
    <message>
      <source>(?#77)^Le champ « (.+) » est invalide \(AAAA-MM-JJ\)\.$</source>
      <translation>The field « {1} » is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>(?#78)^Le champ « (.+) » est invalide \(HH:MM\)\.$</source>
      <translation>The field « {1} » is invalid (HH:MM).</translation>
    </message>
    <message>
      <source>(?#79)^Le champ « (.+) » doit valoir : (.+)$</source>
      <translation>The field « {1} » must be one of: {2}</translation>
    </message>
    <message>
      <source>(?#80)^Le champ « (.+) » doit être supérieur à « (.+) »\.$</source>
      <translation>The field « {1} » must be greater than « {2} ».</translation>
    </message>
    <message>
      <source>(?#81)^Le champ « (.+) » doit contenir (.+)$</source>
      <translation>The field « {1} » must contain {2}</translation>
    </message>
    <message>
      <source>(?#82)^« (.+) » existe déjà\.$</source>
      <translation>« {1} » already exists.</translation>
    </message>
    <message>
      <source>(?#83)^« (.+) » doit être un nombre\.$</source>
      <translation>« {1} » must be a number.</translation>
    </message>
    <message>
      <source>(?#84)^« (.+) » doit être une date AAAA-MM-JJ\.$</source>
      <translation>« {1} » must be a date YYYY-MM-DD.</translation>
    </message>
    <message>
      <source>(?#85)^(.+) introuvable\.$</source>
      <translation>{1} not found.</translation>
    </message>
    <message>
      <source>(?#86)^(.+) est obligatoire\.$</source>
      <translation>{1} is required.</translation>
    </message>
    <message>
      <source>(?#87)^(.+) doit être un nombre entier\.$</source>
      <translation>{1} must be a whole number.</translation>
    </message>
    <message>
      <source>(?#88)^(.+) doit être un nombre\.$</source>
      <translation>{1} must be a number.</translation>
    </message>
    <message>
      <source>(?#89)^(.+) doit être supérieur ou égal à 0\.$</source>
      <translation>{1} must be greater than or equal to 0.</translation>
    </message>
    <message>
      <source>(?#90)^(.+) doit être supérieur ou égal à (.+)\.$</source>
      <translation>{1} must be greater than or equal to {2}.</translation>
    </message>
    <message>
      <source>(?#91)^(.+) ne peut pas être négatif\.$</source>
      <translation>{1} cannot be negative.</translation>
    </message>
    <message>
      <source>(?#92)^(.+) est trop long\.$</source>
      <translation>{1} is too long.</translation>
    </message>
    <message>
      <source>(?#93)^(.+) est invalide \(AAAA-MM-JJ\)\.$</source>
      <translation>{1} is invalid (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>(?#94)^(.+) : date invalide \(AAAA-MM-JJ\)\.$</source>
      <translation>{1}: invalid date (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>(?#95)^Produit introuvable \(n° (.+)\)\.?$</source>
      <translation>Product not found (no. {1}).</translation>
    </message>
    <message>
      <source>(?#96)^Un produit est introuvable \(n° (.+)\)\.$</source>
      <translation>A product was not found (no. {1}).</translation>
    </message>
    <message>
      <source>(?#97)^L'article (.+) n'appartient pas à ce BL\.$</source>
      <translation>Item {1} does not belong to this delivery note.</translation>
    </message>
    <message>
      <source>(?#98)^Impossible d'annuler le bon de livraison (.+) : date de référence manquante\. Veuillez contacter l'administrateur\.$</source>
      <translation>Cannot cancel delivery note {1}: reference date missing. Please contact the administrator.</translation>
    </message>
    <message>
      <source>(?#99)^Impossible d'annuler le bon de livraison (.+)\. Les produits suivants ont été vendus après la date du BL : (.+)$</source>
      <translation>Cannot cancel delivery note {1}. The following products were sold after the delivery note date: {2}</translation>
    </message>
    <message>
      <source>(?#100)^Suppression impossible : (.+) bon\(s\) de livraison existent déjà pour cette commande\.$</source>
      <translation>Cannot delete: {1} delivery note(s) already exist for this order.</translation>
    </message>
    <message>
      <source>(?#101)^Colonne « (.+) » absente : utilisez le modèle d.import\.$</source>
      <translation>Column « {1} » missing: use the import template.</translation>
    </message>
    <message>
      <source>(?#102)^Fichier introuvable : (.+)$</source>
      <translation>File not found: {1}</translation>
    </message>
    <message>
      <source>(?#103)^Dossier de stockage inutilisable : (.+)$</source>
      <translation>Unusable storage folder: {1}</translation>
    </message>
    <message>
      <source>(?#104)^Réglage inconnu : (.+)\.$</source>
      <translation>Unknown setting: {1}.</translation>
    </message>
    <message>
      <source>(?#105)^Méthode de proposition inconnue : (.+)\.$</source>
      <translation>Unknown proposal method: {1}.</translation>
    </message>
    <message>
      <source>(?#106)^Type de transfert non pris en charge : (.+)$</source>
      <translation>Transfer type not supported: {1}</translation>
    </message>
    <message>
      <source>(?#107)^La dépense n° (.+) n'existe pas\.$</source>
      <translation>Expense no. {1} does not exist.</translation>
    </message>
    <message>
      <source>(?#108)^Cette catégorie est utilisée par (.+)$</source>
      <translation>This category is used by {1}</translation>
    </message>
    <message>
      <source>(?#109)^Cette promotion a été appliquée (.+) fois\. Vous ne pouvez pas la supprimer\.$</source>
      <translation>This promotion has been applied {1} time(s). You cannot delete it.</translation>
    </message>
    <message>
      <source>(?#110)^Conflit de période : « (.+) » \((.+)\) cible déjà la même chose sur une période qui chevauche\.(.*)$</source>
      <translation>Period conflict: « {1} » ({2}) already targets the same thing over an overlapping period.{3}</translation>
    </message>
    <message>
      <source>(?#111)^Activation impossible : « (.+) » \((.+)\) cible déjà la même chose sur une période qui chevauche\.(.*)$</source>
      <translation>Activation not possible: « {1} » ({2}) already targets the same thing over an overlapping period.{3}</translation>
    </message>
    <message>
      <source>(?#112)^Le taux de (.+) est obligatoire\.$</source>
      <translation>The {1} rate is required.</translation>
    </message>
    <message>
      <source>(?#113)^Le taux de (.+) doit être un nombre entier\.$</source>
      <translation>The {1} rate must be a whole number.</translation>
    </message>
    <message>
      <source>(?#114)^Le taux de (.+) doit être un nombre\.$</source>
      <translation>The {1} rate must be a number.</translation>
    </message>
    <message>
      <source>(?#115)^Le taux de (.+) doit être compris entre 0 et 100\.$</source>
      <translation>The {1} rate must be between 0 and 100.</translation>
    </message>
    <message>
      <source>(?#116)^Le taux de (.+) % est déjà utilisé par des produits : désactivez-le au lieu de le supprimer\.$</source>
      <translation>The {1} % rate is already used by products: deactivate it instead of deleting it.</translation>
    </message>
    <message>
      <source>(?#117)^Le mode « (.+) » n.est pas pris en charge pour un règlement</source>
      <translation>The method « {1} » is not supported for a settlement (cash, cheque, transfer, card or mobile money).</translation>
    </message>
    <message>
      <source>(?#118)^Ce budget n.est plus modifiable dans son statut actuel \((.+)\)\.$</source>
      <translation>This budget can no longer be changed in its current status ({1}).</translation>
    </message>
    <message>
      <source>(?#119)^Vous n'avez pas le rôle ou la permission requis pour traiter cette étape \((.+)\)\.$</source>
      <translation>You do not have the role or permission required to process this step ({1}).</translation>
    </message>
    <message>
      <source>(?#120)^Impossible de valider cette commande : (.+)$</source>
      <translation>Cannot validate this order: {1}</translation>
    </message>
    <message>
      <source>(?#121)^'(.+)' ajouté au devis\.$</source>
      <translation>'{1}' added to the quote.</translation>
    </message>
    <message>
      <source>(?#122)^'(.+)' ajouté à la vente\.$</source>
      <translation>'{1}' added to the sale.</translation>
    </message>
    <message>
      <source>(?#123)^'(.+)' retiré de la vente\.$</source>
      <translation>'{1}' removed from the sale.</translation>
    </message>
    <message>
      <source>(?#124)^Quantité de '(.+)' mise à jour : (.+)\.$</source>
      <translation>Quantity of '{1}' updated: {2}.</translation>
    </message>
    <message>
      <source>(?#125)^Stock faible pour '(.+)' : il reste (.+) \(seuil (.+)\)\.$</source>
      <translation>Low stock for '{1}': {2} left (threshold {3}).</translation>
    </message>
    <message>
      <source>(?#126)^Stock faible pour '(.+)' : il restera (.+)\.$</source>
      <translation>Low stock for '{1}': {2} will be left.</translation>
    </message>
    <message>
      <source>(?#127)^Client « (.+) » supprimé\.$</source>
      <translation>Customer « {1} » deleted.</translation>
    </message>
    <message>
      <source>(?#128)^Impossible de supprimer « (.+) » : ([0-9]+) vente\(s\) et ([0-9]+) paiement\(s\) y sont liés\.$</source>
      <translation>Cannot delete « {1} »: {2} sale(s) and {3} payment(s) are linked to it.</translation>
    </message>
    <message>
      <source>(?#129)^Produit #([0-9]+) introuvable lors de l'annulation de la vente directe\.$</source>
      <translation>Product #{1} not found while cancelling the direct sale.</translation>
    </message>
    <message>
      <source>(?#130)^Vente (.+) annulée : stock remis et écritures contre-passées\.$</source>
      <translation>Sale {1} cancelled: stock restored and entries reversed.</translation>
    </message>
    <message>
      <source>(?#131)^Vente (.+) annulée, mais la contre-passation comptable a échoué : (.+)$</source>
      <translation>Sale {1} cancelled, but the accounting reversal failed: {2}</translation>
    </message>
    <message>
      <source>(?#132)^Vente (.+) annulée, stock restitué\.$</source>
      <translation>Sale {1} cancelled, stock restored.</translation>
    </message>
    <message>
      <source>(?#133)^([0-9]+) client\(s\) — page ([0-9]+) / ([0-9]+)$</source>
      <translation>{1} customer(s) — page {2} / {3}</translation>
    </message>
    <message>
      <source>(?#134)^([0-9]+) vente\(s\) — page ([0-9]+) / ([0-9]+)$</source>
      <translation>{1} sale(s) — page {2} / {3}</translation>
    </message>
    <message>
      <source>(?#135)^([0-9]+) devis — page ([0-9]+) / ([0-9]+)$</source>
      <translation>{1} quote(s) — page {2} / {3}</translation>
    </message>
    <message>
      <source>(?#136)^Fichier refusé : plus de (.+) cellules\.$</source>
      <translation>File refused: more than {1} cells.</translation>
    </message>
    <message>
      <source>(?#137)^Fichier Excel refusé : plus de (.+) cellules\.$</source>
      <translation>Excel file refused: more than {1} cells.</translation>
    </message>
    <message>
      <source>(?#138)^Fichier Excel refusé : plus de (.+) caractères de texte\.$</source>
      <translation>Excel file refused: more than {1} characters of text.</translation>
    </message>
    <message>
      <source>(?#139)^Fichier Excel refusé : un texte du classeur dépasse (.+)\.$</source>
      <translation>Excel file refused: a text of the workbook exceeds {1}.</translation>
    </message>
    <message>
      <source>(?#140)^Le programme de sauvegarde enregistré dans la base n'est pas celui de ce poste : (.+)\. Enregistrez la configuration des sauvegardes sur ce poste pour l'utiliser\.$</source>
      <translation>The backup program saved in the database is not this workstation's: {1}. Save the backup settings on this workstation to use it.</translation>
    </message>
    <message>
      <source>(?#141)^Le dossier de stockage enregistré dans la base n'est pas celui de ce poste : (.+)\. Enregistrez la configuration des sauvegardes sur ce poste pour l'utiliser\.$</source>
      <translation>The storage folder saved in the database is not this workstation's: {1}. Save the backup settings on this workstation to use it.</translation>
    </message>
    <message>
      <source>(?#142)^Le dossier de stockage ne peut pas être réservé à votre compte : (.+)$</source>
      <translation>The storage folder cannot be restricted to your account: {1}</translation>
    </message>
    <message>
      <source>(?#143)^Aucune empreinte n'a été relevée pour « (.+) » lors de la sauvegarde : son contenu ne peut pas être vérifié\. Restauration refusée sans confirmation \(empreinte actuelle : (.+)\)\.$</source>
      <translation>No fingerprint was taken for "{1}" when it was backed up: its content cannot be checked. Restore refused without confirmation (current fingerprint: {2}).</translation>
    </message>
    <message>
      <source>(?#144)^Le fichier « (.+) » ne correspond plus à l'empreinte relevée lors de la sauvegarde : il a été modifié depuis\. Restauration refusée sans confirmation \(empreinte actuelle : (.+)\)\.$</source>
      <translation>The file "{1}" no longer matches the fingerprint taken when it was backed up: it was changed since. Restore refused without confirmation (current fingerprint: {2}).</translation>
    </message>
    <message>
      <source>(?#145)^Paiement de (.+) enregistré avec succès\.$</source>
      <translation>Payment of {1} recorded successfully.</translation>
    </message>
    <message>
      <source>(?#146)^Paiement global de (.+) enregistré avec succès \((.+) BL touché\(s\)\)\.$</source>
      <translation>Global payment of {1} recorded successfully ({2} delivery note(s) affected).</translation>
    </message>
    <message>
      <source>(?#147)^Paiement global de (.+) enregistré avec succès \((.+) facture\(s\) touchée\(s\)\)\.$</source>
      <translation>Global payment of {1} recorded successfully ({2} invoice(s) affected).</translation>
    </message>
    <message>
      <source>(?#148)^(.+) dépense\(s\) supprimée\(s\) avec succès !$</source>
      <translation>{1} expense(s) deleted successfully!</translation>
    </message>
    <message>
      <source>(?#149)(?s)^Demande enregistrée, non exécutée : (.+)$</source>
      <translation>Request recorded, not executed: {1}</translation>
    </message>
    <message>
      <source>(?#150)(?s)^L'écriture comptable n'a pas été passée : (.+)$</source>
      <translation>The accounting entry was not written: {1}</translation>
    </message>
    <message>
      <source>(?#151)^Produit '(.+)' activé\.$</source>
      <translation>Product '{1}' activated.</translation>
    </message>
    <message>
      <source>(?#152)^Produit '(.+)' désactivé\.$</source>
      <translation>Product '{1}' deactivated.</translation>
    </message>
    <message>
      <source>(?#153)^Import terminé : (\d+) produit\(s\) importé\(s\), (\d+) ignoré\(s\), (\d+) mouvement\(s\) de stock créé\(s\) en (.+) s\.$</source>
      <translation>Import finished: {1} product(s) imported, {2} skipped, {3} stock movement(s) created in {4} s.</translation>
    </message>
    <message>
      <source>(?#154)^Code-barres généré : (.+)$</source>
      <translation>Barcode generated: {1}</translation>
    </message>
    <message>
      <source>(?#155)^Cette promotion a été appliquée (\d+) fois\. Vous ne pouvez pas la supprimer\.$</source>
      <translation>This promotion has been applied {1} time(s). You cannot delete it.</translation>
    </message>
    <message>
      <source>(?#156)^Le type « (.+) » est activé\.$</source>
      <translation>Type '{1}' is activated.</translation>
    </message>
    <message>
      <source>(?#157)^Le type « (.+) » est désactivé\.$</source>
      <translation>Type '{1}' is deactivated.</translation>
    </message>
    <message>
      <source>(?#158)^Le type « (.+) » est défini par défaut\.$</source>
      <translation>Type '{1}' is now the default.</translation>
    </message>
    <message>
      <source>(?#159)^Le type « (.+) » n'est plus par défaut\.$</source>
      <translation>Type '{1}' is no longer the default.</translation>
    </message>
    <message>
      <source>(?#160)^L'unité « (.+) » est activée\.$</source>
      <translation>Unit '{1}' is activated.</translation>
    </message>
    <message>
      <source>(?#161)^L'unité « (.+) » est désactivée\.$</source>
      <translation>Unit '{1}' is deactivated.</translation>
    </message>
    <message>
      <source>(?#162)^L'unité « (.+) » est définie par défaut\.$</source>
      <translation>Unit '{1}' is now the default.</translation>
    </message>
    <message>
      <source>(?#163)^L'unité « (.+) » n'est plus par défaut\.$</source>
      <translation>Unit '{1}' is no longer the default.</translation>
    </message>
    <message>
      <source>(?#164)^Supprimer définitivement « (.+) » \?$</source>
      <translation>Permanently delete '{1}'?</translation>
    </message>
    <message>
      <source>(?#165)^Dotation comptabilisée \(pièce (.+)\)\.$</source>
      <translation>Depreciation posted (piece {1}).</translation>
    </message>
    <message>
      <source>(?#166)^Paiement enregistré \(pièce (.+)\)\.$</source>
      <translation>Payment recorded (piece {1}).</translation>
    </message>
    <message>
      <source>(?#167)^Déclaration (.+) créée \(brouillon\)\.$</source>
      <translation>Return {1} created (draft).</translation>
    </message>
    <message>
      <source>(?#168)^(.+) dotation\(s\) comptabilisée\(s\)\. Erreurs : (.+)$</source>
      <translation>{1} depreciation(s) posted. Errors: {2}</translation>
    </message>
    <message>
      <source>(?#169)^(.+) dotation\(s\) comptabilisée\(s\)\.$</source>
      <translation>{1} depreciation(s) posted.</translation>
    </message>
    <message>
      <source>(?#170)^Cession enregistrée \(pièce (.+)\) : plus-value de (.+)\.$</source>
      <translation>Disposal recorded (piece {1}): gain of {2}.</translation>
    </message>
    <message>
      <source>(?#171)^Cession enregistrée \(pièce (.+)\) : moins-value de (.+)\.$</source>
      <translation>Disposal recorded (piece {1}): loss of {2}.</translation>
    </message>
    <message>
      <source>(?#172)^Amortissement complémentaire comptabilisé avant la cession : (.+)$</source>
      <translation>Additional depreciation posted before the disposal: {1}</translation>
    </message>
    <message>
      <source>(?#173)^Modèle\(s\) recréé\(s\) : (.+)\.$</source>
      <translation>Model(s) recreated: {1}.</translation>
    </message>
    <message>
      <source>(?#174)^Compte d\'amortissement non trouvé : (.+)$</source>
      <translation>Depreciation account not found: {1}</translation>
    </message>
    <message>
      <source>(?#175)^Compte de dotation aux amortissements non trouvé : (.+)$</source>
      <translation>Depreciation charge account not found: {1}</translation>
    </message>
    <message>
      <source>(?#176)^La date de cession doit être postérieure ou égale à la date d\'acquisition \((.+)\)\.$</source>
      <translation>The disposal date must be on or after the acquisition date ({1}).</translation>
    </message>
    <message>
      <source>(?#177)^(La TVA collectée|La TVA déductible|Le crédit de TVA antérieur) doit être un nombre\.$</source>
      <translation>{1} must be a number.</translation>
    </message>
    <message>
      <source>(?#178)^(La TVA collectée|La TVA déductible|Le crédit de TVA antérieur) ne peut pas être négatif\.$</source>
      <translation>{1} cannot be negative.</translation>
    </message>
    <message>
      <source>(?#179)^Exercice introuvable : (.+)$</source>
      <translation>Fiscal year not found: {1}</translation>
    </message>
    <message>
      <source>(?#180)^(Du|Au) : date invalide \(AAAA-MM-JJ\)\.$</source>
      <translation>{1}: invalid date (YYYY-MM-DD).</translation>
    </message>
    <message>
      <source>(?#181)^Ce bien n'est pas disponible \(statut actuel : (.+)\)\.$</source>
      <translation>This property is not available (current status: {1}).</translation>
    </message>
    <message>
      <source>(?#182)^Location (.+) créée, échéancier et contrat générés\.$</source>
      <translation>Lease {1} created, schedule and contract generated.</translation>
    </message>
    <message>
      <source>(?#183)^([0-9]+) employé\(s\)$</source>
      <translation>{1} employee(s)</translation>
    </message>
    <message>
      <source>(?#184)^([0-9]+) employé\(s\) • ([0-9]+) service\(s\)$</source>
      <translation>{1} employee(s) • {2} service(s)</translation>
    </message>
    <message>
      <source>(?#185)^([0-9]+) famille\(s\)$</source>
      <translation>{1} family(ies)</translation>
    </message>
    <message>
      <source>(?#186)^Prévu (.+) • Réalisé (.+)$</source>
      <translation>Planned {1} • Actual {2}</translation>
    </message>
    <message>
      <source>(?#187)^([0-9]+) rubrique\(s\)$</source>
      <translation>{1} line item(s)</translation>
    </message>
    <message>
      <source>(?#188)^Dépensé (.+) • Budget (.+) • Écart (.+)$</source>
      <translation>Spent {1} • Budget {2} • Gap {3}</translation>
    </message>
    <message>
      <source>(?#189)^Dépensé (.+) / Budget (.+) • Écart (.+)$</source>
      <translation>Spent {1} / Budget {2} • Gap {3}</translation>
    </message>
    <message>
      <source>(?#190)^([0-9]+) écriture\(s\) • taux de consommation (.+)$</source>
      <translation>{1} entry(ies) • consumption rate {2}</translation>
    </message>
    <message>
      <source>(?#191)^Prix d'achat HT( \*)? \((.+)\)$</source>
      <translation>Purchase price excl. VAT{1} ({2})</translation>
    </message>
    <message>
      <source>(?#192)^Prix d'achat TTC( \*)? \((.+)\)$</source>
      <translation>Purchase price incl. VAT{1} ({2})</translation>
    </message>
    <message>
      <source>(?#193)^Prix de vente HT \* \((.+)\)$</source>
      <translation>Sale price excl. VAT * ({1})</translation>
    </message>
    <message>
      <source>(?#194)^Prix de vente TTC \* \((.+)\)$</source>
      <translation>Sale price incl. VAT * ({1})</translation>
    </message>
    <message>
      <source>(?#195)^Chiffre d'affaires de (.+) réalisé sur ([0-9]+) ticket\(s\)\.$</source>
      <translation>Turnover of {1} over {2} ticket(s).</translation>
    </message>
    <message>
      <source>(?#196)^Panier moyen : (.+)\.$</source>
      <translation>Average basket: {1}.</translation>
    </message>
    <message>
      <source>(?#197)^Meilleur caissier de la période : (.+) \((.+) de CA\)\.$</source>
      <translation>Best cashier of the period: {1} ({2} of turnover).</translation>
    </message>
    <message>
      <source>(?#198)^([0-9]+) session\(s\) présentent un écart de caisse non encore justifié\.$</source>
      <translation>{1} session(s) show a cash gap not yet justified.</translation>
    </message>
    <message>
      <source>(?#199)^([0-9]+) vente\(s\) annulée\(s\) sur cette période\.$</source>
      <translation>{1} sale(s) cancelled over this period.</translation>
    </message>
    <message>
      <source>(?#200)^([0-9]+) anomalie\(s\) détectée\(s\) — voir le détail ci-dessous\.$</source>
      <translation>{1} anomaly(ies) detected — see the details below.</translation>
    </message>
    <message>
      <source>(?#201)(?s)^Lecture impossible : (.+)$</source>
      <translation>Cannot read: {1}</translation>
    </message>
    <message>
      <source>(?#202)^En attente \(([0-9]+)\)$</source>
      <translation>Pending ({1})</translation>
    </message>
    <message>
      <source>(?#203)^Acceptée \(([0-9]+)\)$</source>
      <translation>Accepted ({1})</translation>
    </message>
    <message>
      <source>(?#204)^Récupérée \(([0-9]+)\)$</source>
      <translation>Retrieved ({1})</translation>
    </message>
    <message>
      <source>(?#205)^Annulée \(([0-9]+)\)$</source>
      <translation>Cancelled ({1})</translation>
    </message>
    <message>
      <source>(?#206)^Promotion '(.*)' appliquée avec succès !$</source>
      <translation>Promotion '{1}' applied successfully!</translation>
    </message>
    <message>
      <source>(?#207)^Le groupe « (.+) » est obligatoire\.$</source>
      <translation>The group « {1} » is required.</translation>
    </message>
    <message>
      <source>(?#208)^Stock insuffisant pour '(.+)'\. Requis: (.+), Disponible: (.+)$</source>
      <translation>Insufficient stock for '{1}'. Required: {2}, Available: {3}</translation>
    </message>
    <message>
      <source>(?#209)^Le (.+) '(.+)' n'a pas de composition définie !$</source>
      <translation>The {1} '{2}' has no composition defined!</translation>
    </message>
    <message>
      <source>(?#210)^Stock suffisant pour (.+)$</source>
      <translation>Enough stock for {1}</translation>
    </message>
    <message>
      <source>(?#211)^Date de promotion illisible : (.+)$</source>
      <translation>Unreadable promotion date: {1}</translation>
    </message>
    <message>
      <source>(?#212)^Produit introuvable \(n° (.+)\)\.$</source>
      <translation>Product not found (no. {1}).</translation>
    </message>
    <message>
      <source>(?#213)^L'article (.+) n'appartient pas à ce BL\.$</source>
      <translation>Item {1} does not belong to this delivery note.</translation>
    </message>
    <message>
      <source>(?#214)^Impossible d'annuler le bon de livraison (.+) : date de référence manquante\. Veuillez contacter l'administrateur\.$</source>
      <translation>Cannot cancel delivery note {1}: reference date missing. Please contact the administrator.</translation>
    </message>
    <message>
      <source>(?#215)^Impossible d'annuler le bon de livraison (.+)\. Les produits suivants ont été vendus après la date du BL : (.+)$</source>
      <translation>Cannot cancel delivery note {1}. The following products were sold after the delivery note date: {2}</translation>
    </message>
    <message>
      <source>(?#216)^Impossible d'annuler le BL : le stock du produit "(.+)" serait devenu négatif le (.+)$</source>
      <translation>Cannot cancel the delivery note: the stock of product "{1}" would have become negative on {2}</translation>
    </message>
    <message>
      <source>(?#217)^Bon de livraison (.+) annulé avec succès$</source>
      <translation>Delivery note {1} cancelled successfully</translation>
    </message>
    <message>
      <source>(?#218)^Commande (CMD[0-9]+) créée\.$</source>
      <translation>Order {1} created.</translation>
    </message>
    <message>
      <source>(?#219)^Commande (CMD[0-9]+) créée avec ([0-9]+) produit\(s\)\.$</source>
      <translation>Order {1} created with {2} product(s).</translation>
    </message>
    <message>
      <source>(?#220)^Suppression impossible : ([0-9]+) bon\(s\) de livraison existent déjà pour cette commande\.$</source>
      <translation>Deletion not possible: {1} delivery note(s) already exist for this order.</translation>
    </message>
    <message>
      <source>(?#221)^Périmé depuis ([0-9]+) j$</source>
      <translation>Expired {1} d ago</translation>
    </message>
    <message>
      <source>(?#222)^Dans ([0-9]+) j$</source>
      <translation>In {1} d</translation>
    </message>
    <message>
      <source>(?#223)^Impossible de supprimer « (.+) » : ([0-9]+) produit\(s\), ([0-9]+) commande\(s\), ([0-9]+) bon\(s\) de livraison, ([0-9]+) paiement\(s\)\.$</source>
      <translation>Cannot delete « {1} »: {2} product(s), {3} order(s), {4} delivery note(s), {5} payment(s).</translation>
    </message>
    <message>
      <source>(?#224)^Mandat validé — communiquez le code (.*) à l'employé\.$</source>
      <translation>Mandate validated — give the code {1} to the employee.</translation>
    </message>
    <message>
      <source>(?#225)^Mandat réactivé — communiquez à nouveau le code (.*) à l'employé\.$</source>
      <translation>Mandate reactivated — give the code {1} to the employee again.</translation>
    </message>
    <message>
      <source>(?#226)^1 produit a été démarqué et retiré du stock \(motif : Périmé\)\.$</source>
      <translation>1 product was written off and removed from stock (reason: Expired).</translation>
    </message>
    <message>
      <source>(?#227)^1 produit a été démarqué et retiré du stock \(motif : Périmé\)\. ([0-9]+) lot\(s\) ignoré\(s\) \(déjà traité ou stock à 0\)\.$</source>
      <translation>1 product was written off and removed from stock (reason: Expired). {1} batch(es) ignored (already processed or stock at 0).</translation>
    </message>
    <message>
      <source>(?#228)^1 produit a été démarqué et retiré du stock \(motif : Périmé\)\. Écriture comptable non générée pour ([0-9]+) démarque\(s\)\.$</source>
      <translation>1 product was written off and removed from stock (reason: Expired). Accounting entry not generated for {1} write-off(s).</translation>
    </message>
    <message>
      <source>(?#229)^1 produit a été démarqué et retiré du stock \(motif : Périmé\)\. ([0-9]+) lot\(s\) ignoré\(s\) \(déjà traité ou stock à 0\)\. Écriture comptable non générée pour ([0-9]+) démarque\(s\)\.$</source>
      <translation>1 product was written off and removed from stock (reason: Expired). {1} batch(es) ignored (already processed or stock at 0). Accounting entry not generated for {2} write-off(s).</translation>
    </message>
    <message>
      <source>(?#230)^([0-9]+) produits ont été démarqués et retirés du stock \(motif : Périmé\)\.$</source>
      <translation>{1} products were written off and removed from stock (reason: Expired).</translation>
    </message>
    <message>
      <source>(?#231)^([0-9]+) produits ont été démarqués et retirés du stock \(motif : Périmé\)\. ([0-9]+) lot\(s\) ignoré\(s\) \(déjà traité ou stock à 0\)\.$</source>
      <translation>{1} products were written off and removed from stock (reason: Expired). {2} batch(es) ignored (already processed or stock at 0).</translation>
    </message>
    <message>
      <source>(?#232)^([0-9]+) produits ont été démarqués et retirés du stock \(motif : Périmé\)\. Écriture comptable non générée pour ([0-9]+) démarque\(s\)\.$</source>
      <translation>{1} products were written off and removed from stock (reason: Expired). Accounting entry not generated for {2} write-off(s).</translation>
    </message>
    <message>
      <source>(?#233)^([0-9]+) produits ont été démarqués et retirés du stock \(motif : Périmé\)\. ([0-9]+) lot\(s\) ignoré\(s\) \(déjà traité ou stock à 0\)\. Écriture comptable non générée pour ([0-9]+) démarque\(s\)\.$</source>
      <translation>{1} products were written off and removed from stock (reason: Expired). {2} batch(es) ignored (already processed or stock at 0). Accounting entry not generated for {3} write-off(s).</translation>
    </message>
    <message>
      <source>(?#234)^([0-9]+) mandat\(s\) supprimé\(s\)\.$</source>
      <translation>{1} mandate(s) deleted.</translation>
    </message>
    <message>
      <source>(?#235)^([0-9]+) mandat\(s\) supprimé\(s\), ([0-9]+) ignoré\(s\) \(en attente ou actif\)\.$</source>
      <translation>{1} mandate(s) deleted, {2} ignored (pending or active).</translation>
    </message>
    <message>
      <source>(?#236)^Vente soumise pour approbation \(montant ≥ seuil de ([0-9]+)\) — en attente de validation\.$</source>
      <translation>Sale submitted for approval (amount ≥ threshold of {1}) — awaiting approval.</translation>
    </message>
    <message>
      <source>(?#237)(?s)^Vente enregistrée, reçu généré\. \(comptabilisation non effectuée : (.+)\)$</source>
      <translation>Sale recorded, receipt issued. (not posted to accounting: {1})</translation>
    </message>
    <message>
      <source>(?#238)(?s)^Vente enregistrée \(paiement à crédit — pas de reçu immédiat\)\. \(comptabilisation non effectuée : (.+)\)$</source>
      <translation>Sale recorded (paid on credit — no receipt yet). (not posted to accounting: {1})</translation>
    </message>
    <message>
      <source>(?#239)(?s)^Vente validée, facture générée\. \(comptabilisation non effectuée : (.+)\)$</source>
      <translation>Sale approved, invoice issued. (not posted to accounting: {1})</translation>
    </message>
    <message>
      <source>(?#240)(?s)^Vente annulée\. \(comptabilisation non effectuée : (.+)\)$</source>
      <translation>Sale cancelled. (not posted to accounting: {1})</translation>
    </message>
    <message>
      <source>(?#241)^Import terminé : ([0-9]+) liaison\(s\) \(([0-9]+) créée\(s\), ([0-9]+) mise\(s\) à jour\), ([0-9]+) ligne\(s\) ignorée\(s\)\.$</source>
      <translation>Import finished: {1} link(s) ({2} created, {3} updated), {4} line(s) skipped.</translation>
    </message>
    <message>
      <source>(?#242)^([0-9]+) coût\(s\) d'achat recalculé\(s\)\.$</source>
      <translation>{1} purchase cost(s) recalculated.</translation>
    </message>
    <message>
      <source>(?#243)^Plats / menus introuvables : (.+)$</source>
      <translation>Dishes / menus not found: {1}</translation>
    </message>
    <message>
      <source>(?#244)^Composants introuvables : (.+)$</source>
      <translation>Components not found: {1}</translation>
    </message>
    <message>
      <source>(?#245)^Rapprochement approximatif : « (.+) » → « (.+) »$</source>
      <translation>Approximate match: « {1} » → « {2} »</translation>
    </message>
    <message>
      <source>(?#246)^« (.+) » n'est ni un plat ni un menu\.$</source>
      <translation>« {1} » is neither a dish nor a menu.</translation>
    </message>
    <message>
      <source>(?#247)^« (.+) » : vous n'avez pas le droit d'importer ce type\.$</source>
      <translation>« {1} »: you are not allowed to import this type.</translation>
    </message>
    <message>
      <source>(?#248)^« (.+) » n'est pas un composant : il ne peut pas entrer dans le plat « (.+) »\.$</source>
      <translation>« {1} » is not a component: it cannot go into the dish « {2} ».</translation>
    </message>
    <message>
      <source>(?#249)^Le menu « (.+) » ne peut pas contenir « (.+) » \(un menu ne contient ni un menu ni lui-même\)\.$</source>
      <translation>The menu « {1} » cannot contain « {2} » (a menu contains neither a menu nor itself).</translation>
    </message>
    <message>
      <source>(?#250)^Quantité invalide pour « (.+) » / « (.+) »\.$</source>
      <translation>Invalid quantity for « {1} » / « {2} ».</translation>
    </message>
    <message>
      <source>(?#251)^« (.+) » est dans une vente en cours : composition non modifiée\.$</source>
      <translation>« {1} » is in a sale in progress: composition not changed.</translation>
    </message>
    <message>
      <source>(?#252)^(\d+) droit\(s\)  •  (\d+) utilisateur\(s\)$</source>
      <translation>{1} right(s)  •  {2} user(s)</translation>
    </message>
    <message>
      <source>(?#253)^(\d+) utilisateur\(s\) — page (\d+) / (\d+)$</source>
      <translation>{1} user(s) — page {2} / {3}</translation>
    </message>
    <message>
      <source>(?#254)^(\d+) droit\(s\) accordé\(s\)$</source>
      <translation>{1} permission(s) granted</translation>
    </message>
    <message>
      <source>(?#255)^Connexion (.+)  •  Déconnexion (.+)$</source>
      <translation>Login {1}  •  Logout {2}</translation>
    </message>
    <message>
      <source>(?#256)^Connexion (.+)  •  en cours$</source>
      <translation>Login {1}  •  ongoing</translation>
    </message>
    <message>
      <source>(?#257)^Écriture #(.+) déséquilibrée : débit (.+), crédit (.+)$</source>
      <translation>Entry #{1} unbalanced: debit {2}, credit {3}</translation>
    </message>
    <message>
      <source>(?#258)^Le compte « (.+) » configuré \((.+)\) n'existe pas dans le plan comptable\.$</source>
      <translation>The configured "{1}" account ({2}) is not in the chart of accounts.</translation>
    </message>
    <message>
      <source>(?#259)^Le compte (.+) \((.+)\) est désactivé mais possède des écritures\.$</source>
      <translation>Account {1} ({2}) is disabled but has entries.</translation>
    </message>
    <message>
      <source>(?#260)^Contrôle des immobilisations impossible : la table « (.+) » est absente\.$</source>
      <translation>Fixed-asset check not run: the table "{1}" is missing.</translation>
    </message>
    <message>
      <source>(?#261)^Contrôle de la TVA impossible : la table « (.+) » est absente\.$</source>
      <translation>VAT check not run: the table "{1}" is missing.</translation>
    </message>
    <message>
      <source>(?#262)^Immobilisation (.+) \((.+)\) sans compte d'amortissement, ni sur la fiche ni en configuration générale\.$</source>
      <translation>Fixed asset {1} ({2}) has no depreciation account, neither on its record nor in the general settings.</translation>
    </message>
    <message>
      <source>(?#263)^Écart entre la TVA collectée dans les écritures \((.+)\) et la TVA brute des ventes \((.+)\) sur l'exercice courant\.$</source>
      <translation>Difference between the output VAT in the entries ({1}) and the gross VAT of the sales ({2}) in the current fiscal year.</translation>
    </message>
    <message>
      <source>(?#264)^Aucun contrat en vigueur sur la période (.+)\.$</source>
      <translation>No contract in force over the period {1}.</translation>
    </message>
    <message>
      <source>(?#265)^Produit '(.+)' ajouté avec succès !$</source>
      <translation>Product '{1}' added successfully!</translation>
    </message>
    <message>
      <source>(?#266)^'(.+)' ajouté avec succès !$</source>
      <translation>'{1}' added successfully!</translation>
    </message>
    <message>
      <source>(?#267)^Envoyé en cuisine \(ajout, lot n°(\d+)\) : (.+)$</source>
      <translation>Sent to the kitchen (addition, batch no. {1}): {2}</translation>
    </message>
    <message>
      <source>(?#268)^Envoyé en cuisine : (.+)$</source>
      <translation>Sent to the kitchen: {1}</translation>
    </message>
    <message>
      <source>(?#269)^(\d+) produit\(s\) ont atteint le seuil d'alerte\.$</source>
      <translation>{1} product(s) have reached the alert threshold.</translation>
    </message>
    <message>
      <source>(?#270)^Exercice (\d{4}(?:-\d{4})?) créé\.$</source>
      <translation>Fiscal year {1} created.</translation>
    </message>
    <message>
      <source>(?#271)^Exercice déjà existant : Exercice (\d{4}(?:-\d{4})?)\.$</source>
      <translation>Fiscal year already exists: Fiscal year {1}.</translation>
    </message>
    <message>
      <source>(?#272)^Exercice déjà existant : (.+)\.$</source>
      <translation>Fiscal year already exists: {1}.</translation>
    </message>
    <message>
      <source>(?#273)^Comptes hors rubriques du modèle : (.+)$</source>
      <translation>Accounts outside the model's headings: {1}</translation>
    </message>
    <message>
      <source>(?#274)^La période est déjà couverte par la déclaration (.+) \(du (.+) au (.+)\), déclarée ou payée\.$</source>
      <translation>The period is already covered by return {1} (from {2} to {3}), declared or paid.</translation>
    </message>
    <message>
      <source>(?#275)^Impossible de contre-passer : aucun mois ouvert d'un exercice ouvert ne suit le mois clôturé du (.+)\.$</source>
      <translation>Cannot reverse: no open month of an open fiscal year follows the closed month of {1}.</translation>
    </message>
    <message>
      <source>(?#276)^Employé créé avec succès \(matricule (.+)\)\.$</source>
      <translation>Employee created successfully (ID {1}).</translation>
    </message>
    <message>
      <source>(?#277)^Nouvelle vente de bien \(approbation dès (.+)\)$</source>
      <translation>New sale of property (approval from {1})</translation>
    </message>
    <message>
      <source>(?#278)^Nouvelle vente de véhicule \(approbation dès (.+)\)$</source>
      <translation>New sale of vehicle (approval from {1})</translation>
    </message>
    <message>
      <source>(?#279)^Annulez d'abord les règlements de cette vente\. (.+)$</source>
      <translation>Cancel this sale's settlements first. {1}</translation>
    </message>
    <message>
      <source>(?#280)^« (.+) » n'a pas de code-barres : enregistrez sa fiche dans Produits pour lui en donner un\.$</source>
      <translation>“{1}” has no barcode: save its record in Products to give it one.</translation>
    </message>
    <message>
      <source>(?#281)^« (.+) » est désactivé : activez-le dans Produits pour le vendre\.$</source>
      <translation>“{1}” is deactivated: activate it in Products to sell it.</translation>
    </message>
    <message>
      <source>(?#282)^Ventes du (.+) au (.+)$</source>
      <translation>Sales from {1} to {2}</translation>
    </message>
    <message>
      <source>(?#283)^Ventes du (.+)$</source>
      <translation>Sales of {1}</translation>
    </message>
    <message>
      <source>(?#284)^Marge par produit : (.+)$</source>
      <translation>Margin by product: {1}</translation>
    </message>
    <message>
      <source>(?#285)^Marge par vente : (.+)$</source>
      <translation>Margin by sale: {1}</translation>
    </message>
    <message>
      <source>(?#286)^Stock insuffisant : (.+) \(Disponible: (.+), Demandé: (.+)\)$</source>
      <translation>Insufficient stock: {1} (Available: {2}, Requested: {3})</translation>
    </message>
    <message>
      <source>(?#287)^Stock Panier insuffisant : (.+) \(Disponible: (.+), Demandé: (.+)\)$</source>
      <translation>Insufficient basket stock: {1} (Available: {2}, Requested: {3})</translation>
    </message>
    <message>
      <source>(?#288)^Restauration impossible : les autres postes n'ont pas pu être arrêtés \((.+)\)\.$</source>
      <translation>Restore impossible: the other workstations could not be stopped ({1}).</translation>
    </message>
    <message>
      <source>(?#15)^Stock insuffisant : (.+) \(disponible : (.+), requis : (.+)\)$</source>
      <translation>Insufficient stock: {1} (available: {2}, required: {3})</translation>
    </message>
    <message>
      <source>(?#289)^Impossible de supprimer « (.+) » : ([0-9]+) autre\(s\) enregistrement\(s\) y sont liés\.$</source>
      <translation>Cannot delete « {1} »: {2} other record(s) refer to it.</translation>
    </message>
    <message>
      <source>(?#290)^Suppression impossible : ([0-9]+) autre\(s\) enregistrement\(s\) y font référence\.$</source>
      <translation>Cannot delete: {1} other record(s) refer to it.</translation>
    </message>
    <message>
      <source>(?#291)^Impossible de supprimer cette catégorie : (.+)\.$</source>
      <translation>Cannot delete this category: {1}.</translation>
    </message>
  </context>
  <context>
    <name>Cles</name>
    <message>
      <source>home</source>
      <extracomment>Accueil</extracomment>
      <translation>Home</translation>
    </message>
    <message>
      <source>actions</source>
      <extracomment>Actions</extracomment>
      <translation>Actions</translation>
    </message>
    <message>
      <source>quick_creation</source>
      <extracomment>Création rapide</extracomment>
      <translation>Quick create</translation>
    </message>
    <message>
      <source>management</source>
      <extracomment>Gestion</extracomment>
      <translation>Management</translation>
    </message>
    <message>
      <source>notifications</source>
      <extracomment>Notifications</extracomment>
      <translation>Notifications</translation>
    </message>
    <message>
      <source>no_notification</source>
      <extracomment>Aucune notification</extracomment>
      <translation>No notifications</translation>
    </message>
    <message>
      <source>today</source>
      <extracomment>Aujourd'hui</extracomment>
      <translation>Today</translation>
    </message>
    <message>
      <source>language</source>
      <extracomment>Langue</extracomment>
      <translation>Language</translation>
    </message>
    <message>
      <source>active_currency</source>
      <extracomment>active</extracomment>
      <translation>active</translation>
    </message>
    <message>
      <source>currency_default</source>
      <extracomment>Devise par défaut</extracomment>
      <translation>Default currency</translation>
    </message>
    <message>
      <source>currency</source>
      <extracomment>Devise</extracomment>
      <translation>Currency</translation>
    </message>
    <message>
      <source>logout</source>
      <extracomment>Quitter</extracomment>
      <translation>Sign out</translation>
    </message>
    <message>
      <source>change_db</source>
      <extracomment>Changer de base de données</extracomment>
      <translation>Change database</translation>
    </message>
    <message>
      <source>collapse_menu</source>
      <extracomment>Replier le menu</extracomment>
      <translation>Collapse menu</translation>
    </message>
    <message>
      <source>expand_menu</source>
      <extracomment>Déplier le menu</extracomment>
      <translation>Expand menu</translation>
    </message>
    <message>
      <source>back_to_menu</source>
      <extracomment>Retour au menu</extracomment>
      <translation>Back to menu</translation>
    </message>
    <message>
      <source>search_menu</source>
      <extracomment>Rechercher dans le menu</extracomment>
      <translation>Search the menu</translation>
    </message>
    <message>
      <source>confirm</source>
      <extracomment>Confirmer</extracomment>
      <translation>Confirm</translation>
    </message>
    <message>
      <source>cancel</source>
      <extracomment>Annuler</extracomment>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>yes</source>
      <extracomment>Oui</extracomment>
      <translation>Yes</translation>
    </message>
    <message>
      <source>no</source>
      <extracomment>Non</extracomment>
      <translation>No</translation>
    </message>
    <message>
      <source>close</source>
      <extracomment>Fermer</extracomment>
      <translation>Close</translation>
    </message>
    <message>
      <source>save</source>
      <extracomment>Enregistrer</extracomment>
      <translation>Save</translation>
    </message>
    <message>
      <source>delete</source>
      <extracomment>Supprimer</extracomment>
      <translation>Delete</translation>
    </message>
    <message>
      <source>confirm_title</source>
      <extracomment>Confirmer cette action ?</extracomment>
      <translation>Confirm this action?</translation>
    </message>
    <message>
      <source>confirm_delete</source>
      <extracomment>Cette suppression est définitive.</extracomment>
      <translation>This deletion is permanent.</translation>
    </message>
    <message>
      <source>orders</source>
      <extracomment>Commandes</extracomment>
      <translation>Orders</translation>
    </message>
    <message>
      <source>sales</source>
      <extracomment>Ventes</extracomment>
      <translation>Sales</translation>
    </message>
    <message>
      <source>revenue</source>
      <extracomment>Chiffre d'affaires</extracomment>
      <translation>Revenue</translation>
    </message>
    <message>
      <source>new_clients</source>
      <extracomment>Nouveaux clients</extracomment>
      <translation>New clients</translation>
    </message>
    <message>
      <source>expired_products</source>
      <extracomment>Produits périmés</extracomment>
      <translation>Expired products</translation>
    </message>
    <message>
      <source>soon_expired_products</source>
      <extracomment>Produits bientôt périmés</extracomment>
      <translation>Products expiring soon</translation>
    </message>
    <message>
      <source>pending_delivery_notes</source>
      <extracomment>Bons de livraison en attente</extracomment>
      <translation>Pending delivery notes</translation>
    </message>
    <message>
      <source>unpaid_credit</source>
      <extracomment>Crédits clients impayés</extracomment>
      <translation>Unpaid customer credit</translation>
    </message>
    <message>
      <source>unpaid_suppliers</source>
      <extracomment>Fournisseurs non payés</extracomment>
      <translation>Unpaid suppliers</translation>
    </message>
    <message>
      <source>view_dashboard</source>
      <extracomment>Voir le tableau de bord</extracomment>
      <translation>View dashboard</translation>
    </message>
    <message>
      <source>till</source>
      <extracomment>Caisse</extracomment>
      <translation>Till</translation>
    </message>
    <message>
      <source>cart</source>
      <extracomment>Panier</extracomment>
      <translation>Cart</translation>
    </message>
    <message>
      <source>net_to_pay</source>
      <extracomment>Net à payer</extracomment>
      <translation>Net to pay</translation>
    </message>
    <message>
      <source>change</source>
      <extracomment>Monnaie</extracomment>
      <translation>Change</translation>
    </message>
    <message>
      <source>total_discount</source>
      <extracomment>Remise totale</extracomment>
      <translation>Total discount</translation>
    </message>
    <message>
      <source>cash</source>
      <extracomment>Espèce</extracomment>
      <translation>Cash</translation>
    </message>
    <message>
      <source>other_payment</source>
      <extracomment>Autre</extracomment>
      <translation>Other</translation>
    </message>
    <message>
      <source>choose_client</source>
      <extracomment>Choix client</extracomment>
      <translation>Choose customer</translation>
    </message>
    <message>
      <source>validate_sale</source>
      <extracomment>Valider la vente</extracomment>
      <translation>Validate sale</translation>
    </message>
    <message>
      <source>back</source>
      <extracomment>Retour</extracomment>
      <translation>Back</translation>
    </message>
    <message>
      <source>promo_code</source>
      <extracomment>Code promo</extracomment>
      <translation>Promo code</translation>
    </message>
    <message>
      <source>put_on_hold</source>
      <extracomment>Mettre en attente</extracomment>
      <translation>Hold sale</translation>
    </message>
    <message>
      <source>held_sales</source>
      <extracomment>Vente en attente</extracomment>
      <translation>Held sales</translation>
    </message>
    <message>
      <source>delete_sale</source>
      <extracomment>Supprimer la vente</extracomment>
      <translation>Delete sale</translation>
    </message>
    <message>
      <source>preorder</source>
      <extracomment>Précommande</extracomment>
      <translation>Pre-order</translation>
    </message>
    <message>
      <source>retrieve_preorder</source>
      <extracomment>Récupérer précommande</extracomment>
      <translation>Retrieve pre-order</translation>
    </message>
    <message>
      <source>close_session</source>
      <extracomment>Fermer la session</extracomment>
      <translation>Close session</translation>
    </message>
    <message>
      <source>lock</source>
      <extracomment>Verrouiller</extracomment>
      <translation>Lock</translation>
    </message>
    <message>
      <source>last_sales</source>
      <extracomment>Dernières ventes</extracomment>
      <translation>Last sales</translation>
    </message>
    <message>
      <source>remote_scanner</source>
      <extracomment>Scanner à distance</extracomment>
      <translation>Remote scanner</translation>
    </message>
    <message>
      <source>open_drawer</source>
      <extracomment>Ouvrir le tiroir</extracomment>
      <translation>Open cash drawer</translation>
    </message>
    <message>
      <source>calculator</source>
      <extracomment>Calculatrice</extracomment>
      <translation>Calculator</translation>
    </message>
    <message>
      <source>barcode</source>
      <extracomment>Code-barres</extracomment>
      <translation>Barcode</translation>
    </message>
    <message>
      <source>by_product_name</source>
      <extracomment>Par nom de produit</extracomment>
      <translation>By product name</translation>
    </message>
    <message>
      <source>active_promotions</source>
      <extracomment>Promotions actives</extracomment>
      <translation>Active promotions</translation>
    </message>
    <message>
      <source>apply</source>
      <extracomment>Appliquer</extracomment>
      <translation>Apply</translation>
    </message>
    <message>
      <source>cash_received</source>
      <extracomment>Espèce reçue</extracomment>
      <translation>Cash received</translation>
    </message>
    <message>
      <source>cash_remaining</source>
      <extracomment>Reste à payer en espèces</extracomment>
      <translation>Remaining to pay in cash</translation>
    </message>
    <message>
      <source>cashier</source>
      <extracomment>Caissier</extracomment>
      <translation>Cashier</translation>
    </message>
    <message>
      <source>credit_sale_client</source>
      <extracomment>Vente à crédit — client :</extracomment>
      <translation>Credit sale — customer:</translation>
    </message>
    <message>
      <source>keypad_back</source>
      <extracomment>Retour arrière</extracomment>
      <translation>Backspace</translation>
    </message>
    <message>
      <source>keypad_barcode</source>
      <extracomment>Codebarre</extracomment>
      <translation>Barcode</translation>
    </message>
    <message>
      <source>keypad_clear</source>
      <extracomment>C . Annuler</extracomment>
      <translation>C . Cancel</translation>
    </message>
    <message>
      <source>keypad_enter</source>
      <extracomment>Entrer</extracomment>
      <translation>Enter</translation>
    </message>
    <message>
      <source>keypad_validate</source>
      <extracomment>Valider</extracomment>
      <translation>Validate</translation>
    </message>
    <message>
      <source>negotiate</source>
      <extracomment>Négocier le prix</extracomment>
      <translation>Negotiate price</translation>
    </message>
    <message>
      <source>no_active_promotion</source>
      <extracomment>Aucune promotion active.</extracomment>
      <translation>No active promotion.</translation>
    </message>
    <message>
      <source>no_product</source>
      <extracomment>Aucun produit</extracomment>
      <translation>No product</translation>
    </message>
    <message>
      <source>print_preview</source>
      <extracomment>Imprimer (aperçu)</extracomment>
      <translation>Print (preview)</translation>
    </message>
    <message>
      <source>product</source>
      <extracomment>Produit</extracomment>
      <translation>Product</translation>
    </message>
    <message>
      <source>promotions</source>
      <extracomment>Promotions</extracomment>
      <translation>Promotions</translation>
    </message>
    <message>
      <source>qty</source>
      <extracomment>Qté</extracomment>
      <translation>Qty</translation>
    </message>
    <message>
      <source>reservation</source>
      <extracomment>Réservation</extracomment>
      <translation>Reservation</translation>
    </message>
    <message>
      <source>update_prices</source>
      <extracomment>Actualiser les tarifs</extracomment>
      <translation>Update prices</translation>
    </message>
    <message>
      <source>code</source>
      <extracomment>Code</extracomment>
      <translation>Code</translation>
    </message>
    <message>
      <source>last_five</source>
      <extracomment>5 dernières</extracomment>
      <translation>Last 5</translation>
    </message>
    <message>
      <source>table</source>
      <extracomment>Table</extracomment>
      <translation>Table</translation>
    </message>
    <message>
      <source>search_dish</source>
      <extracomment>Rechercher un plat ou une boisson…</extracomment>
      <translation>Search a dish or a drink…</translation>
    </message>
    <message>
      <source>restaurant</source>
      <extracomment>Restaurant</extracomment>
      <translation>Restaurant</translation>
    </message>
    <message>
      <source>order_taking</source>
      <extracomment>Prise de commande</extracomment>
      <translation>Order taking</translation>
    </message>
    <message>
      <source>all</source>
      <extracomment>Tous</extracomment>
      <translation>All</translation>
    </message>
    <message>
      <source>menu</source>
      <extracomment>Menu</extracomment>
      <translation>Menu</translation>
    </message>
    <message>
      <source>dish</source>
      <extracomment>Plat</extracomment>
      <translation>Dish</translation>
    </message>
    <message>
      <source>add</source>
      <extracomment>Ajouter</extracomment>
      <translation>Add</translation>
    </message>
    <message>
      <source>no_composition</source>
      <extracomment>Aucune composition enregistrée.</extracomment>
      <translation>No composition recorded.</translation>
    </message>
    <message>
      <source>composition</source>
      <extracomment>Composition</extracomment>
      <translation>Composition</translation>
    </message>
    <message>
      <source>tables_title</source>
      <extracomment>Tables</extracomment>
      <translation>Tables</translation>
    </message>
    <message>
      <source>held_orders</source>
      <extracomment>Commandes en attente</extracomment>
      <translation>Orders on hold</translation>
    </message>
    <message>
      <source>no_held_order</source>
      <extracomment>Aucune commande en attente.</extracomment>
      <translation>No order on hold.</translation>
    </message>
    <message>
      <source>send_kitchen</source>
      <extracomment>Envoyer en cuisine</extracomment>
      <translation>Send to kitchen</translation>
    </message>
    <message>
      <source>ready</source>
      <extracomment>Prête</extracomment>
      <translation>Ready</translation>
    </message>
    <message>
      <source>served</source>
      <extracomment>Servie</extracomment>
      <translation>Served</translation>
    </message>
    <message>
      <source>to_collect</source>
      <extracomment>À encaisser</extracomment>
      <translation>To collect</translation>
    </message>
    <message>
      <source>change_table</source>
      <extracomment>Changer de table</extracomment>
      <translation>Change table</translation>
    </message>
    <message>
      <source>switch_dine_in</source>
      <extracomment>Passer sur place</extracomment>
      <translation>Switch to dine-in</translation>
    </message>
    <message>
      <source>new_takeaway</source>
      <extracomment>Nouvelle commande à emporter</extracomment>
      <translation>New takeaway order</translation>
    </message>
    <message>
      <source>free_table</source>
      <extracomment>Libérer une table</extracomment>
      <translation>Free a table</translation>
    </message>
    <message>
      <source>merge_tables</source>
      <extracomment>Fusionner des tables</extracomment>
      <translation>Merge tables</translation>
    </message>
    <message>
      <source>split_tables</source>
      <extracomment>Séparer des tables</extracomment>
      <translation>Split tables</translation>
    </message>
    <message>
      <source>transfer_waiter</source>
      <extracomment>Transférer à un autre serveur</extracomment>
      <translation>Transfer to another waiter</translation>
    </message>
    <message>
      <source>order_history</source>
      <extracomment>Historique de la commande</extracomment>
      <translation>Order history</translation>
    </message>
    <message>
      <source>to_preorder</source>
      <extracomment>Transformer en précommande</extracomment>
      <translation>Turn into a pre-order</translation>
    </message>
    <message>
      <source>preorder_settings</source>
      <extracomment>Paramètres des précommandes</extracomment>
      <translation>Pre-order settings</translation>
    </message>
    <message>
      <source>current_order</source>
      <extracomment>Commande en cours</extracomment>
      <translation>Current order</translation>
    </message>
    <message>
      <source>waiter</source>
      <extracomment>Serveur</extracomment>
      <translation>Waiter</translation>
    </message>
    <message>
      <source>empty_cart</source>
      <extracomment>Votre panier est vide</extracomment>
      <translation>Your cart is empty</translation>
    </message>
    <message>
      <source>select_dishes</source>
      <extracomment>Sélectionnez des plats</extracomment>
      <translation>Select dishes</translation>
    </message>
    <message>
      <source>in_kitchen</source>
      <extracomment>en cuisine</extracomment>
      <translation>in kitchen</translation>
    </message>
    <message>
      <source>mark_served</source>
      <extracomment>Marquer servi</extracomment>
      <translation>Mark as served</translation>
    </message>
    <message>
      <source>subtotal_ht</source>
      <extracomment>Sous-total HT</extracomment>
      <translation>Subtotal excl. tax</translation>
    </message>
    <message>
      <source>vat</source>
      <extracomment>TVA</extracomment>
      <translation>VAT</translation>
    </message>
    <message>
      <source>total_ttc_caps</source>
      <extracomment>TOTAL TTC</extracomment>
      <translation>TOTAL INCL. TAX</translation>
    </message>
    <message>
      <source>proceed_payment</source>
      <extracomment>Procéder au paiement</extracomment>
      <translation>Proceed to payment</translation>
    </message>
    <message>
      <source>items</source>
      <extracomment>éléments</extracomment>
      <translation>items</translation>
    </message>
    <message>
      <source>per_page</source>
      <extracomment>par page</extracomment>
      <translation>per page</translation>
    </message>
    <message>
      <source>first_page</source>
      <extracomment>Première page</extracomment>
      <translation>First page</translation>
    </message>
    <message>
      <source>previous</source>
      <extracomment>Précédent</extracomment>
      <translation>Previous</translation>
    </message>
    <message>
      <source>next</source>
      <extracomment>Suivant</extracomment>
      <translation>Next</translation>
    </message>
    <message>
      <source>last_page</source>
      <extracomment>Dernière page</extracomment>
      <translation>Last page</translation>
    </message>
    <message>
      <source>page</source>
      <extracomment>Page</extracomment>
      <translation>Page</translation>
    </message>
  </context>
</TS>
