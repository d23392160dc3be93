// quillaby: the recipe-card manager.
int main() { return 0; }
