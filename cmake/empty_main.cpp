// An empty program: it links a library of the show on its own.
int main() { return 0; }
