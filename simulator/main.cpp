// The demo's simulator of the outside services (see SimuladorRavex).
int main() { return 0; }
