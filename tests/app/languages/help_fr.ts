<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>HelpBrowser</name>
    <message>
        <source>/help/</source>
        <translation>/aide/</translation>
    </message>
    <message>
        <source>View/</source>
        <translation>Vue/</translation>
    </message>
</context>
</TS>
