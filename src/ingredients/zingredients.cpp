// Defines one global integer, zingredientsAnchor, which starts at zero.
int zingredientsAnchor = 0;
