// Anchor of the game library; the game's classes live in the folders beside it.
