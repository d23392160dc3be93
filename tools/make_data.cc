// make_data: writes the data files supplied with the program.
int main() { return 0; }
