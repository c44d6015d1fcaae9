<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CApplication</name>
    <message>
        <source>Critical error</source>
        <translation>Erreur critique</translation>
    </message>
</context>
</TS>
