#!/usr/bin/env python3
"""Passwords of the private cluster, computed on this side so that no clear password is ever
sent to the server.

  passwords.py generate LENGTH ALPHABET   a random password of exactly LENGTH characters
  passwords.py scram                      SCRAM-SHA-256 verifier of the password on stdin
                                          (what ALTER ROLE ... PASSWORD stores, RFC 5802/7677)
  passwords.py role-verifier ITERATIONS   "salt verifier" (hexadecimal) of the role password on
                                          stdin: PBKDF2-HMAC-SHA256, as kavro.define_senha_role
                                          stores it

ALPHABET names a set: "upper-digits" ([A-Z0-9]) or "alnum" ([A-Za-z0-9]). The password is read
from stdin (never from the command line, which other users can see); one trailing line break is
dropped.
"""
import base64
import hashlib
import hmac
import secrets
import string
import sys

ALPHABETS = {
    "upper-digits": string.ascii_uppercase + string.digits,
    "alnum": string.ascii_letters + string.digits,
}


def generate(length, alphabet):
    chars = ALPHABETS[alphabet]
    return "".join(secrets.choice(chars) for _ in range(length))


def scram_sha256_verifier(password, iterations=4096, salt=None):
    salt = salt if salt is not None else secrets.token_bytes(16)
    salted = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, iterations)
    client_key = hmac.new(salted, b"Client Key", hashlib.sha256).digest()
    stored_key = hashlib.sha256(client_key).digest()
    server_key = hmac.new(salted, b"Server Key", hashlib.sha256).digest()
    b64 = lambda b: base64.b64encode(b).decode("ascii")
    return f"SCRAM-SHA-256${iterations}:{b64(salt)}${b64(stored_key)}:{b64(server_key)}"


def role_verifier(password, iterations, salt=None):
    salt = salt if salt is not None else secrets.token_bytes(16)
    return salt.hex(), hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, iterations, 32).hex()


def read_password():
    password = sys.stdin.read()
    if password.endswith("\n"):
        password = password[:-1]
    if not password:
        sys.exit("senha vazia: nada foi gravado")
    return password


def main(args):
    if len(args) == 3 and args[0] == "generate" and args[2] in ALPHABETS and args[1].isdigit():
        print(generate(int(args[1]), args[2]))
    elif args == ["scram"]:
        print(scram_sha256_verifier(read_password()))
    elif len(args) == 2 and args[0] == "role-verifier" and args[1].isdigit():
        print(*role_verifier(read_password(), int(args[1])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
