#!/usr/bin/env python3
"""Writes the English translation file (Qt Linguist .ts) from a C++ table of
pairs in the old form: `paires[]` {francais, anglais}, `modeles[]` {motif,
modele, pointToutCaractere} and `cles[]` {cle, francais, anglais}.

    tools/table_traduction_vers_ts.py table_traduction.cpp app/core/langue/corvelle_en.ts \
        [app/core/langue/textes_cles.cpp]

With the third argument, the French texts of the keys are written there too.

With an existing .ts as output, its messages are kept and the table's are
added after them (a pair already there keeps its English form); patterns and
keys of the table replace those of the file.

Contexts of the file:
  Interface  source = French text, translation = English text
  Modeles    source = expression led by its rank "(?#12)" and by "(?s)" when
             "." also matches line ends, translation = English template
  Cles       source = UI key, translation = English text (the French text
             stays in core/langue/textes_cles.cpp and is shown to translators)
lrelease keeps neither comments nor message order, hence the rank in the
expression: the patterns are tried by rank.
"""
import re
import sys
import xml.etree.ElementTree as ET

ECHAPPEMENTS = {'n': '\n', 't': '\t', '"': '"', '\\': '\\', "'": "'", '?': '?', 'r': '\r', '0': '\0'}


def jetons(texte):
    """String literals, true/false, braces and commas of C++ text, comments skipped."""
    i, n = 0, len(texte)
    while i < n:
        c = texte[i]
        if texte.startswith('//', i):
            i = texte.index('\n', i) if '\n' in texte[i:] else n
        elif texte.startswith('/*', i):
            i = texte.index('*/', i) + 2
        elif texte.startswith('uR"', i):
            fin_delim = texte.index('(', i)
            delim = texte[i + 3:fin_delim]
            fin = texte.index(')' + delim + '"', fin_delim)
            yield ('texte', texte[fin_delim + 1:fin])
            i = fin + len(delim) + 2
        elif texte.startswith('u"', i):
            i += 2
            morceaux = []
            while texte[i] != '"':
                if texte[i] == '\\':
                    e = texte[i + 1]
                    if e == 'u':
                        morceaux.append(chr(int(texte[i + 2:i + 6], 16)))
                        i += 6
                        continue
                    if e == 'x':
                        m = re.match(r'[0-9a-fA-F]+', texte[i + 2:])
                        morceaux.append(chr(int(m.group(0), 16)))
                        i += 2 + len(m.group(0))
                        continue
                    morceaux.append(ECHAPPEMENTS[e])
                    i += 2
                else:
                    morceaux.append(texte[i])
                    i += 1
            yield ('texte', ''.join(morceaux))
            i += 1
        elif texte.startswith('true', i) or texte.startswith('false', i):
            mot = 'true' if texte.startswith('true', i) else 'false'
            yield ('bool', mot == 'true')
            i += len(mot)
        elif c in '{},':
            yield (c, c)
            i += 1
        else:
            i += 1


def entrees(source, nom):
    """The entries of `constexpr ... nom[] = { ... };`, each a list of values."""
    m = re.search(r'\b' + nom + r'\[\]\s*=\s*\{', source)
    if not m:
        sys.exit(f'tableau {nom}[] introuvable')
    profondeur, debut = 1, m.end()
    resultat, courante, champ = [], None, None
    for genre, valeur in jetons(source[debut:]):
        if genre == '{':
            profondeur += 1
            courante, champ = [], None
        elif genre == '}':
            profondeur -= 1
            if profondeur == 0:
                break
            if champ is not None:
                courante.append(champ)
            resultat.append(courante)
            courante, champ = None, None
        elif genre == ',':
            if courante is not None and champ is not None:
                courante.append(champ)
                champ = None
        elif courante is not None:
            # Adjacent literals are one string.
            champ = valeur if champ is None or genre != 'texte' else champ + valeur
    return resultat


def message(contexte, source, traduction, note=None):
    m = ET.SubElement(contexte, 'message')
    ET.SubElement(m, 'source').text = source
    if note is not None:
        ET.SubElement(m, 'extracomment').text = note
    ET.SubElement(m, 'translation').text = traduction


def contexte(racine, nom):
    for c in racine.findall('context'):
        if c.findtext('name') == nom:
            return c
    c = ET.SubElement(racine, 'context')
    ET.SubElement(c, 'name').text = nom
    return c


def litteral(texte):
    return 'u"' + texte.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"'


def ecrire_cles_francaises(chemin, cles):
    lignes = ['#include "core/langue/textes_cles.h"', '',
              '// Named UI keys of the shell and the tills, with their French text; the',
              '// English texts are in corvelle_en.ts.', '', 'namespace {', '', 'constexpr TexteCle cles[] = {']
    lignes += [f'    {{{litteral(cle)}, {litteral(francais)}}},' for cle, francais, _ in cles]
    lignes += ['};', '', '} // namespace', '', 'std::span<const TexteCle> textesCles() { return cles; }', '']
    with open(chemin, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lignes))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    with open(sys.argv[1], encoding='utf-8') as f:
        source = f.read()
    try:
        racine = ET.parse(sys.argv[2]).getroot()
    except (FileNotFoundError, ET.ParseError):
        racine = ET.Element('TS', {'version': '2.1', 'language': 'en', 'sourcelanguage': 'fr'})

    interface = contexte(racine, 'Interface')
    connus = {m.findtext('source'): m.findtext('translation') for m in interface.findall('message')}
    for francais, anglais in entrees(source, 'paires'):
        if francais in connus:
            if connus[francais] != anglais:
                print(f'avertissement : « {francais} » garde « {connus[francais]} », pas « {anglais} »',
                      file=sys.stderr)
            continue
        connus[francais] = anglais
        message(interface, francais, anglais)

    for nom, lignes in (('Modeles', entrees(source, 'modeles')), ('Cles', entrees(source, 'cles'))):
        if not lignes:
            continue
        c = contexte(racine, nom)
        for m in c.findall('message'):
            c.remove(m)
        for rang, ligne in enumerate(lignes):
            if nom == 'Modeles':
                motif, modele, tout = ligne
                message(c, f'(?#{rang})' + ('(?s)' if tout else '') + motif, modele)
            else:
                cle, francais, anglais = ligne
                message(c, cle, anglais, francais)

    ET.indent(racine)
    with open(sys.argv[2], 'w', encoding='utf-8', newline='\n') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        f.write(ET.tostring(racine, encoding='unicode'))
        f.write('\n')


    if len(sys.argv) == 4 and entrees(source, 'cles'):
        ecrire_cles_francaises(sys.argv[3], entrees(source, 'cles'))


if __name__ == '__main__':
    main()
