#pragma once

class EmbarquementMoteur;

// Gives the process a new console and points the standard streams at it.
void creerConsole(EmbarquementMoteur& moteur);

// The parent's console when there is one (its prompt gets the output); else,
// under a debugger only, a new console.
void preparerConsole(EmbarquementMoteur& moteur);
