<?xml version="1.0" encoding="UTF-8"?>
<osgb:FeatureCollection xmlns:osgb="http://www.ordnancesurvey.co.uk/xml/namespaces/osgb" xmlns:gml="http://www.opengis.net/gml" xmlns:xlink="http://www.w3.org/1999/xlink" fid="GDS-1">
<gml:description>A small tile made for the tests</gml:description>
<gml:boundedBy><gml:null>unknown</gml:null></gml:boundedBy>
<osgb:queryTime>2024-05-01T10:00:00</osgb:queryTime>
<osgb:queryExtent><osgb:Rectangle srsName="osgb:BNG"><gml:coordinates>530000.000,180000.000 530100.000,180100.000</gml:coordinates></osgb:Rectangle></osgb:queryExtent>
<osgb:topographicMember><osgb:TopographicText fid="osgb1000000000000005">
<osgb:featureCode>10026</osgb:featureCode>
<osgb:theme>Buildings</osgb:theme>
<osgb:descriptiveGroup>Buildings Or Structure</osgb:descriptiveGroup>
<osgb:textString>Mill &amp; Yard</osgb:textString>
<osgb:textRendering><osgb:anchorPosition>4</osgb:anchorPosition><osgb:font>2</osgb:font><osgb:height>2.5</osgb:height><osgb:orientation>900</osgb:orientation></osgb:textRendering>
<osgb:anchorPoint><gml:Point srsName="osgb:BNG"><gml:coordinates>530050.000,180050.000</gml:coordinates></gml:Point></osgb:anchorPoint>
</osgb:TopographicText></osgb:topographicMember>
<osgb:topographicMember><osgb:TopographicArea fid="osgb1000000000000001">
<osgb:featureCode>10021</osgb:featureCode>
<osgb:theme>Buildings</osgb:theme>
<osgb:descriptiveGroup>Building</osgb:descriptiveGroup>
<osgb:polygon><gml:Polygon srsName="osgb:BNG">
<gml:outerBoundaryIs><gml:LinearRing><gml:coordinates>530010.000,180010.000 530040.000,180010.000 530040.000,180040.000 530010.000,180040.000 530010.000,180010.000</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs>
<gml:innerBoundaryIs><gml:LinearRing><gml:coordinates>530020.000,180020.000 530020.000,180030.000 530030.000,180030.000 530030.000,180020.000 530020.000,180020.000</gml:coordinates></gml:LinearRing></gml:innerBoundaryIs>
</gml:Polygon></osgb:polygon>
</osgb:TopographicArea></osgb:topographicMember>
<osgb:topographicMember><osgb:TopographicArea fid="osgb1000000000000002">
<osgb:featureCode>10056</osgb:featureCode>
<osgb:theme>Land</osgb:theme>
<osgb:descriptiveGroup>General Surface</osgb:descriptiveGroup>
<osgb:descriptiveTerm>Multi Surface</osgb:descriptiveTerm>
<osgb:polygon><gml:Polygon srsName="osgb:BNG">
<gml:outerBoundaryIs><gml:LinearRing><gml:coordinates>530060.000,180060.000 530060.000,180090.000 530090.000,180090.000 530090.000,180060.000 530060.000,180060.000</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs>
</gml:Polygon></osgb:polygon>
</osgb:TopographicArea></osgb:topographicMember>
<osgb:topographicMember><osgb:TopographicLine fid="osgb1000000000000003">
<osgb:featureCode>10017</osgb:featureCode>
<osgb:theme>Buildings</osgb:theme>
<osgb:descriptiveGroup>Building</osgb:descriptiveGroup>
<osgb:descriptiveTerm>Outline</osgb:descriptiveTerm>
<osgb:polyline><gml:LineString srsName="osgb:BNG"><gml:coordinates>530010.000,180010.000 530040.000,180010.000 530040.500,180040.250</gml:coordinates></gml:LineString></osgb:polyline>
</osgb:TopographicLine></osgb:topographicMember>
<osgb:topographicMember><osgb:TopographicPoint fid="osgb1000000000000004">
<osgb:featureCode>10022</osgb:featureCode>
<osgb:theme>Buildings</osgb:theme>
<osgb:orientation>450</osgb:orientation>
<osgb:point><gml:Point srsName="osgb:BNG"><gml:coordinates>530070.000,180020.000</gml:coordinates></gml:Point></osgb:point>
</osgb:TopographicPoint></osgb:topographicMember>
<osgb:cartographicMember><osgb:CartographicText fid="osgb1000000000000006">
<osgb:featureCode>10020</osgb:featureCode>
<osgb:theme>Buildings</osgb:theme>
<osgb:textString>Hall</osgb:textString>
<osgb:anchorPoint><gml:Point srsName="osgb:BNG"><gml:coordinates>530080.000,180080.000</gml:coordinates></gml:Point></osgb:anchorPoint>
</osgb:CartographicText></osgb:cartographicMember>
<osgb:topographicMember><osgb:TopographicLine fid="osgb1000000000000007">
<osgb:featureCode>10999</osgb:featureCode>
<osgb:polyline><gml:LineString srsName="osgb:BNG"><gml:coordinates>530000.000,180000.000 530100.000,180100.000</gml:coordinates></gml:LineString></osgb:polyline>
</osgb:TopographicLine></osgb:topographicMember>
</osgb:FeatureCollection>
